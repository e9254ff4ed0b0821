// The engine's speed: the bench positions searched as `quorvantel bench`
// does (evaluations per second), and the evaluation alone on the positions
// those searches evaluated, to show what the search costs beyond it.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/bench_positions.h"
#include "app/search_setup.h"
#include "eval/evaluation.h"
#include "search/engine.h"

namespace {

class QuietObserver : public qv::SearchObserver {};

// Each bench position to its depth.
void searchBenchPositions(benchmark::State& state) {
  qv::ToolSearchHost host;
  QuietObserver observer;
  auto engine = std::make_unique<qv::Engine>();
  std::uint64_t nodes = 0;
  for (auto _ : state) {
    nodes = 0;
    for (const qv::BenchPosition& p : qv::benchPositions()) {
      auto request = qv::searchRequestFromFen(p.fen, p.depth, nullptr);
      nodes += engine->think(*request, host, observer).nodeCount;
    }
  }
  state.counters["evaluations/s"] =
      benchmark::Counter(static_cast<double>(nodes) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
}
BENCHMARK(searchBenchPositions)->Unit(benchmark::kMillisecond)->Iterations(3);

// The positions the bench searches evaluate (one in `step`, to keep memory
// small), with the lazy bound each was evaluated under.
const std::vector<qv::EvaluationRecord>& leafPositions() {
  static const std::vector<qv::EvaluationRecord> records = [] {
    std::vector<qv::EvaluationRecord> all;
    qv::ToolSearchHost host;
    QuietObserver observer;
    auto engine = std::make_unique<qv::Engine>();
    engine->recordEvaluations(&all);
    std::vector<qv::EvaluationRecord> kept;
    for (const qv::BenchPosition& p : qv::benchPositions()) {
      all.clear();
      auto request = qv::searchRequestFromFen(p.fen, p.depth, nullptr);
      engine->think(*request, host, observer);
      for (std::size_t i = 0; i < all.size(); i += 8) kept.push_back(all[i]);
    }
    return kept;
  }();
  return records;
}

void evaluateLeafPositions(benchmark::State& state) {
  const auto& records = leafPositions();
  qv::EvalState eval;
  for (auto _ : state) {
    for (const qv::EvaluationRecord& r : records) {
      eval.gamePhase = r.gamePhase;
      benchmark::DoNotOptimize(
          qv::evaluate(r.position, r.sets, r.blackMaterial, r.userSide, eval, r.lazy));
    }
  }
  state.counters["evaluations/s"] = benchmark::Counter(
      static_cast<double>(records.size()) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
  state.counters["positions"] = static_cast<double>(records.size());
}
BENCHMARK(evaluateLeafPositions)->Unit(benchmark::kMillisecond);

// The same positions through the evaluation's stand-alone entry, which finds
// the piece sets and the material on the board itself: what one evaluation of
// a position costs without the search's running totals.
void evaluateLeafBoards(benchmark::State& state) {
  const auto& records = leafPositions();
  qv::EvalState eval;
  for (auto _ : state) {
    for (const qv::EvaluationRecord& r : records) {
      eval.gamePhase = r.gamePhase;
      benchmark::DoNotOptimize(qv::evaluate(r.position, r.userSide, eval, r.lazy));
    }
  }
  state.counters["evaluations/s"] = benchmark::Counter(
      static_cast<double>(records.size()) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
}
BENCHMARK(evaluateLeafBoards)->Unit(benchmark::kMillisecond);

}  // namespace
