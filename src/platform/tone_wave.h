// The samples of a tone: the square wave a PC speaker gave.
#pragma once

#include <cstdint>
#include <vector>

namespace qv {

// Tones are as long as a number of clock ticks, 18.2 to the second; the
// standard beep is 800 Hz for a quarter of a second.
inline constexpr double kTicksPerSecond = 18.2;
inline constexpr int kBeepFrequency = 800;
inline constexpr double kBeepTicks = kTicksPerSecond / 4;

// Signed 16-bit mono samples of a square wave of `frequency` Hz lasting
// `ticks` clock ticks, at `sampleRate` samples a second. A frequency that
// cannot sound at that rate (below 20 Hz or above half the rate) gives
// silence of the same length; a tone is at most 30 seconds long.
std::vector<std::int16_t> squareWave(int frequency, double ticks, int sampleRate,
                                     std::int16_t amplitude);

}  // namespace qv
