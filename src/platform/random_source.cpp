/*
 * Serves scripted values until they run out, then builds each real from two generator draws.
 */
#include "platform/random_source.h"

#include <cmath>

namespace qv {

void ClockSeededRandom::reseed() {
  generator_.seed(static_cast<std::uint32_t>(std::llround(clock_.secondsSinceMidnight() * 100)));
}

double ClockSeededRandom::next() {
  if (!scripted_.empty()) {
    const double value = scripted_.front();
    scripted_.pop_front();
    return value;
  }
  // 53 random bits, as a real in [0, 1).
  const std::uint64_t high = generator_() >> 5;
  // 27 high bits times 2^26 plus 26 low bits, over 2^53, stays below 1.
  const std::uint64_t low = generator_() >> 6;
  return static_cast<double>(high * 67108864ull + low) / 9007199254740992.0;
}

}  // namespace qv
