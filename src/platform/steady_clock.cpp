/*
 * Reads the standard steady clock as fractional seconds; only differences mean anything.
 */
#include "platform/steady_clock.h"

#include <chrono>

namespace qv {

double steadyClockSeconds() {
  using Clock = std::chrono::steady_clock;
  return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

}  // namespace qv
