// The samples of a tone: the square wave a PC speaker gave.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/platform.h"

namespace qv {

// Signed 16-bit mono samples of a square wave of `frequency` Hz lasting
// `ticks` clock ticks, at `sampleRate` samples a second. A frequency that
// cannot sound at that rate (below 20 Hz or above half the rate) gives
// silence of the same length; a tone is at most 30 seconds long.
std::vector<std::int16_t> squareWave(int frequency, double ticks, int sampleRate,
                                     std::int16_t amplitude);

}  // namespace qv
