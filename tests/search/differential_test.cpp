// The production engine and evaluation against the literal reference: every
// observer event, every result and every evaluation count must agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <memory>

#include "board/fen.h"
#include "board/geometry.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/notation.h"
#include "board/piece_sets.h"
#include "eval/evaluation.h"
#include "eval/game_phase.h"
#include "eval/piece_values.h"
#include "eval/single_pass_terms.h"
#include "search/differential_positions.h"
#include "search/engine.h"
#include "search/reference_engine.h"
#include "search/reference_eval.h"
#include "search/search_fixtures.h"
#include "support/board_fixtures.h"

namespace qv {
namespace {

struct Run {
  std::vector<std::string> events;
  SearchResult result;
  int clockReads = 0;
  int keyPolls = 0;
  int abortPolls = 0;
};

template <typename E>
Run runSearch(E& engine, const SearchRequest& request, double clockStep,
              const std::vector<int>& spaces, int abortAt) {
  test::ScriptedHost host(clockStep, spaces, abortAt);
  test::RecordingObserver observer;
  Run run;
  run.result = engine.think(request, host, observer);
  run.events = std::move(observer.events);
  run.clockReads = host.clockReads;
  run.keyPolls = host.keyPolls;
  run.abortPolls = host.abortPolls;
  return run;
}

// Searches `fen` with both engines (each engine carries its memory from one
// call to the next, as in a game) and compares everything they report.
class EnginePair {
 public:
  // Returns the evaluations of the search.
  std::uint64_t compare(const std::string& fen, int depth, double budget = 0.0,
                        double clockStep = 0.0, const std::vector<int>& spaces = {}) {
    SCOPED_TRACE(fen + " depth " + std::to_string(depth));
    return compare(test::requestFor(fen, depth, budget), clockStep, spaces);
  }

  std::uint64_t compare(const SearchRequest& request, double clockStep = 0.0,
                        const std::vector<int>& spaces = {}, int abortAt = 0) {
    const Run fast = runSearch(*production_, request, clockStep, spaces, abortAt);
    const Run slow = runSearch(*reference_, request, clockStep, spaces, abortAt);
    EXPECT_EQ(fast.events, slow.events);
    EXPECT_EQ(fast.result.move.has_value(), slow.result.move.has_value());
    if (fast.result.move && slow.result.move) {
      EXPECT_EQ(uciMoveText(*fast.result.move), uciMoveText(*slow.result.move));
    }
    EXPECT_EQ(fast.result.score, slow.result.score);
    EXPECT_EQ(fast.result.searchDepth, slow.result.searchDepth);
    EXPECT_EQ(fast.result.nodeCount, slow.result.nodeCount);
    EXPECT_EQ(fast.clockReads, slow.clockReads);
    EXPECT_EQ(fast.keyPolls, slow.keyPolls);
    EXPECT_EQ(fast.abortPolls, slow.abortPolls);
    const auto& fastScores = production_->walk().rootScores;
    const auto& slowScores = reference_->walk().rootScores;
    EXPECT_TRUE(std::equal(std::begin(fastScores), std::end(fastScores), std::begin(slowScores),
                           std::end(slowScores)));
    const int count = production_->walk().plyMoveCount[1];
    EXPECT_EQ(count, reference_->walk().plyMoveCount[1]);
    for (int i = 1; i <= count; ++i) {
      EXPECT_EQ(production_->walk().plyMoves[1][i], reference_->walk().plyMoves[1][i]) << i;
    }
    return slow.result.nodeCount;
  }

  // Depths 1, 2, ... maxDepth, each only while the last one took fewer than
  // `nodeBudget` evaluations.
  void compareDepths(const std::string& fen, int maxDepth, std::uint64_t nodeBudget) {
    for (int depth = 1; depth <= maxDepth; ++depth) {
      if (compare(fen, depth) >= nodeBudget) break;
    }
  }

 private:
  std::unique_ptr<Engine> production_ = std::make_unique<Engine>();
  std::unique_ptr<reference::Engine> reference_ = std::make_unique<reference::Engine>();
};

bool longChecks() {
  const char* v = std::getenv("QV_LONG_CHECKS");
  return v != nullptr && std::string(v) == "1";
}

TEST(Differential, AgreesOnEveryPositionToDepthThree) {
  EnginePair engines;
  for (const std::string& fen : test::differentialPositions()) engines.compareDepths(fen, 3, 3000);
}

TEST(Differential, AgreesAtDepthFourOnAFewPositions) {
  EnginePair engines;
  const char* const fens[] = {
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
      "1k4b1/pp4pp/2r5/4p3/3p2PP/qPpP1P2/P1P1NQ2/KR6 b - - 0 1",
      "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
      "r3k3/1P6/8/8/8/8/8/4K3 w q - 0 1",
      "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
  };
  for (const char* fen : fens) engines.compare(fen, 4);
}

// A rook ending searched to depth 5, cheap enough for every run: its scores
// hang on the order of the steps that back a finished node's score up into
// its parent and copy a first move's score up the line.
TEST(Differential, AgreesAtDepthFiveInARookEnding) {
  EnginePair engines;
  engines.compare("8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 b - - 0 1", 5);
}

TEST(Differential, AgreesWhenTheClockOrTheStopKeyEndsTheSearch) {
  EnginePair engines;
  const std::string start(kStartFen);
  const std::string middle = "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP1B1PPP/R2QKB1R w KQ - 0 8";
  // Budgets that run out in the middle of depths 2, 3 and 4; whole and
  // fractional budgets; a negative one (stops when depth 2 is about to start).
  for (double budget : {0.5, 3.0, 2.5, -1.0}) {
    engines.compare(start, 10, budget, 0.01);
    engines.compare(middle, 10, budget, 0.02);
  }
  // A space already waiting, and spaces during later depths.
  for (int poll : {1, 2, 30, 400}) engines.compare(start, 6, 0.0, 0.0, {poll});
}

TEST(Differential, AgreesUnderTheLimitsAndWhenASearchEndsAtOnce) {
  EnginePair engines;
  const std::string start(kStartFen);
  const std::string longDepthOne = "r1b1kb1r/1n1q1n2/pppppppp/PPPPPPPP/8/8/8/R1BQKBNR w - - 0 1";
  const std::string middle = "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP1B1PPP/R2QKB1R w KQ - 0 8";
  // Node limits inside depth 1 and inside later depths, and polls that end
  // a search in the middle of an iteration.
  for (std::uint64_t limit : {1u, 3u, 200u, 5000u, 20000u}) {
    SearchRequest request = test::requestFor(middle, 10);
    request.limits.nodeLimit = limit;
    engines.compare(request);
  }
  engines.compare(test::requestFor(middle, 10), 0.0, {}, 4);
  // The hard time limit at later depths, between sweeps and at the polls.
  SearchRequest hard = test::requestFor(middle, 10, 5.0);
  hard.limits.hardTimeLimit = 2.0;
  engines.compare(hard, 0.01);
  // A long depth 1 under its budget, its stop key and the host's abort.
  engines.compare(test::requestFor(longDepthOne, 10, 1.0), 0.3);
  engines.compare(test::requestFor(longDepthOne, 10), 0.0, {2});
  engines.compare(test::requestFor(longDepthOne, 10), 0.0, {}, 2);
  // Root moves and a mate limit.
  SearchRequest some = test::requestFor(start, 4);
  some.limits.rootMoves = {Move{2, 8, 3, 6, 0}, Move{4, 7, 4, 5, 0}};
  engines.compare(some);
  SearchRequest mate = test::requestFor("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", 10);
  mate.limits.mateLimit = 1;
  engines.compare(mate);
}

TEST(Differential, LongSweepToDepthFive) {
  if (!longChecks()) GTEST_SKIP() << "set QV_LONG_CHECKS=1 (ctest -L long)";
  EnginePair engines;
  for (const std::string& fen : test::differentialPositions()) {
    engines.compareDepths(fen, 5, 3000000);
  }
}

// The phase counted on the piece sets: the engine's pieces other than pawns,
// those on its back rank, and its castling states.
std::int16_t phaseFromSets(const Board& board, int userSide) {
  const int engine = otherSide(userSide);
  const PieceSets sets = pieceSetsOf(board);
  const auto& own = sets.of[static_cast<std::size_t>(engine)];
  const int pieces = std::popcount(own[0] & ~own[kPawn]);
  const int onBackRank = std::popcount(own[0] & square_bits::rowSet(engine == kBlack ? 1 : 8));
  const bool mayCastle = engine == kBlack ? board.stateCell(state::blackKingSideCastle) == 1 ||
                                                board.stateCell(state::blackQueenSideCastle) == 1
                                          : board.stateCell(state::whiteKingSideCastle) == 1 ||
                                                board.stateCell(state::whiteQueenSideCastle) == 1;
  if (pieces < 5) return kEndGame;
  return onBackRank > 3 && mayCastle ? kOpening : kMiddleGame;
}

// Every position two plies below each test position, for both engine colours
// and every phase: the literal terms that evaluateTerms reports sum to its
// score, which the single pass over the piece sets gives too; and the
// production driver agrees with the literal one, with and without the lazy
// cut and the no-moves flags.
TEST(Differential, EvaluationAgreesTermByTerm) {
  std::vector<Position> positions;
  for (const std::string& fen : test::differentialPositions()) {
    int side = kWhite;
    const Position root = test::positionFromFen(fen, &side);
    positions.push_back(root);
    MoveList first;
    Position p1 = root;
    generateMoves(p1, side, first);
    for (int i = 1; i <= first.count; ++i) {
      Position a = root;
      makeMove(a, first[i].move());
      positions.push_back(a);
      MoveList second;
      generateMoves(a, otherSide(side), second);
      for (int j = 1; j <= second.count; j += 3) {
        Position b = a;
        makeMove(b, second[j].move());
        positions.push_back(b);
      }
    }
  }
  for (const Position& pos : positions) {
    const PieceSets sets = pieceSetsOf(pos.board);
    for (int userSide : {kWhite, kBlack}) {
      ASSERT_EQ(computeGamePhase(pos.board, userSide), phaseFromSets(pos.board, userSide))
          << positionToFen(pos, kWhite);
      for (std::int16_t phase = 1; phase <= 3; ++phase) {
        const EvalTerms t = evaluateTerms(pos, phase);
        ASSERT_EQ(t.material + t.kingShelter + t.minorPiece + t.pawnStructure + t.queenTropism +
                      t.rook + t.kingCentralisation,
                  t.blackScore)
            << positionToFen(pos, kWhite) << " phase " << phase;
        ASSERT_EQ(materialBalance(sets), t.material) << positionToFen(pos, kWhite);
        int fast = materialBalance(sets);
        addPositionalTerms(pos, phase, sets, fast);
        ASSERT_EQ(fast, t.blackScore) << positionToFen(pos, kWhite) << " phase " << phase;
        for (LazyBound lazy : {LazyBound{1, 0}, LazyBound{2, 0}, LazyBound{2, -400},
                               LazyBound{3, 150}, LazyBound{2, 19000}}) {
          for (std::int16_t flags : {0, 1, 2, 3}) {
            EvalState x;
            x.gamePhase = phase;
            const NoMoves noMoves{flags & 1 ? NoMovesFinding::kCheckmated : NoMovesFinding::kNone,
                                  flags & 2 ? NoMovesFinding::kStalemated : NoMovesFinding::kNone};
            EvalState y = x;
            ASSERT_EQ(evaluate(pos, userSide, x, lazy, noMoves),
                      reference::evaluate(pos, userSide, y, lazy, noMoves))
                << positionToFen(pos, kWhite) << " phase " << phase;
            ASSERT_EQ(x.nodeCount, y.nodeCount);
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace qv
