// Perft speed: leaves per second from the start position, single thread.
#include <benchmark/benchmark.h>

#include "board/fen.h"
#include "board/perft.h"

namespace {

void perftStart(benchmark::State& state) {
  const auto setup = qv::positionFromFen(qv::kStartFen);
  const int depth = static_cast<int>(state.range(0));
  std::uint64_t leaves = 0;
  for (auto _ : state) {
    leaves = qv::perft(setup->position, setup->sideToMove, depth);
    benchmark::DoNotOptimize(leaves);
  }
  // The library divides a kIsRate counter by the measured time, so the total must cover all
  // iterations; `leaves` holds just the last one's count.
  state.counters["leaves/s"] =
      benchmark::Counter(static_cast<double>(leaves) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}
// Depths 5 and 6 each run once, since Iterations(1) stops the library from choosing its own repeat
// count.
BENCHMARK(perftStart)->Arg(5)->Arg(6)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
