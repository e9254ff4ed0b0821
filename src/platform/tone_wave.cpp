/*
 * Fixes the tone's length first and fills in the wave last, so a silent tone still takes its time.
 */
#include "platform/tone_wave.h"

#include <algorithm>
#include <cmath>

namespace qv {

std::vector<std::int16_t> squareWave(int frequency, double ticks, int sampleRate,
                                     std::int16_t amplitude) {
  const double seconds = std::clamp(ticks / kTicksPerSecond, 0.0, 30.0);
  // The negated test also turns away NaN.
  if (!(seconds > 0) || sampleRate <= 0) return {};
  std::vector<std::int16_t> samples(static_cast<std::size_t>(std::lround(seconds * sampleRate)), 0);
  if (frequency < 20 || frequency > sampleRate / 2) return samples;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // The wave is high in the first half of each period.
    const double phase = std::fmod(static_cast<double>(i) * frequency / sampleRate, 1.0);
    // 800 Hz at 48000 samples a second repeats every 60: 30 high, 30 low.
    samples[i] = phase < 0.5 ? amplitude : static_cast<std::int16_t>(-amplitude);
  }
  return samples;
}

}  // namespace qv
