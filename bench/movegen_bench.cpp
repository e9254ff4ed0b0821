// The generation alone and the king attack tests on a few middle-game
// positions, for the fast code and for the literal oracle of the tests
// (every candidate tried on the board, every probe ray walked step by step).
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string_view>

#include "board/attacks.h"
#include "board/fen.h"
#include "board/movegen.h"
#include "board/reference_movegen.h"

namespace {

struct BenchPosition {
  const char* name;
  std::string_view fen;
};

constexpr BenchPosition kPositions[] = {
    {"kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"},
    {"middlegame", "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPP1/R4RK1 w - - 0 10"},
    {"benchmark", "1k4b1/pp4pp/2r5/4p3/3p2PP/qPpP1P2/P1P1NQ2/KR6 b - - 0 1"},
    {"open", "2r2rk1/pb2qppp/1pn1p3/3pP3/3P4/P1PB1N2/5PPP/R2Q1RK1 b - - 0 15"},
};

qv::FenPosition setup(int index) {
  const auto setup = qv::positionFromFen(kPositions[index].fen);
  if (!setup) throw std::invalid_argument(kPositions[index].name);
  return *setup;
}

template <bool Literal>
void generation(benchmark::State& state) {
  const qv::FenPosition start = setup(static_cast<int>(state.range(0)));
  qv::Position pos = start.position;
  qv::MoveList moves;
  for (auto _ : state) {
    if constexpr (Literal) {
      qv::reference::generateMoves(pos, start.sideToMove, moves);
    } else {
      qv::generateMoves(pos, start.sideToMove, moves);
    }
    benchmark::DoNotOptimize(moves.count);
    benchmark::ClobberMemory();
  }
  state.SetLabel(kPositions[state.range(0)].name);
  state.SetItemsProcessed(state.iterations());
}

// Both colours' tests, as the game-end test and the search call them.
template <bool Literal>
void kingAttackTests(benchmark::State& state) {
  qv::Position pos = setup(static_cast<int>(state.range(0))).position;
  for (auto _ : state) {
    if constexpr (Literal) {
      benchmark::DoNotOptimize(qv::reference::isWhiteKingAttacked(pos));
      benchmark::DoNotOptimize(qv::reference::isBlackKingAttacked(pos));
    } else {
      benchmark::DoNotOptimize(qv::isWhiteKingAttacked(pos));
      benchmark::DoNotOptimize(qv::isBlackKingAttacked(pos));
    }
    benchmark::ClobberMemory();
  }
  state.SetLabel(kPositions[state.range(0)].name);
  state.SetItemsProcessed(2 * state.iterations());
}

void fastGeneration(benchmark::State& state) {
  generation<false>(state);
}
void literalGeneration(benchmark::State& state) {
  generation<true>(state);
}
void fastAttackTests(benchmark::State& state) {
  kingAttackTests<false>(state);
}
void literalAttackTests(benchmark::State& state) {
  kingAttackTests<true>(state);
}

BENCHMARK(fastGeneration)->DenseRange(0, 3);
BENCHMARK(literalGeneration)->DenseRange(0, 3);
BENCHMARK(fastAttackTests)->DenseRange(0, 3);
BENCHMARK(literalAttackTests)->DenseRange(0, 3);

}  // namespace
