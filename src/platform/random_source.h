// The random generator of the platform: reseeded from the time of day.
#pragma once

#include <cstdint>
#include <deque>
#include <random>
#include <vector>

#include "platform/clock.h"
#include "platform/platform.h"

namespace qv {

class ClockSeededRandom : public RandomSource {
 public:
  explicit ClockSeededRandom(Clock& clock) : clock_(clock) {}

  // Seeds the generator from the clock's time of day (in hundredths of a
  // second), so two reseeds at the same time give the same sequence.
  void reseed() override;
  // Scripted values first, in order, then the generator's.
  double next() override;

  // Values next() returns before the generator's own (tests).
  void script(const std::vector<double>& values) { scripted_.assign(values.begin(), values.end()); }

 private:
  Clock& clock_;
  std::mt19937 generator_{0};
  std::deque<double> scripted_;
};

}  // namespace qv
