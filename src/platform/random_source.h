// Random numbers: the interface the book's choice draws from, and the
// platform's generator, reseeded from the time of day.
#pragma once

#include <cstdint>
#include <deque>
#include <random>
#include <vector>

#include "platform/clock.h"

namespace qv {

// A uniform random generator reseeded from the time of day.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual void reseed() = 0;
  // Uniform in [0, 1).
  virtual double next() = 0;
};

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
