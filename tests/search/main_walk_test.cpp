// The main walk: the depth-1 scores and the depth-2 sort, the previous line
// leading the next iteration, mates at the second ply, the cut-offs and the
// order of the backing-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <type_traits>

#include "board/fen.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/notation.h"
#include "eval/evaluation.h"
#include "eval/game_phase.h"
#include "eval/piece_values.h"
#include "search/engine.h"
#include "search/reference_engine.h"
#include "search/search_fixtures.h"
#include "support/board_fixtures.h"

namespace qv {
namespace {

template <typename E>
class MainWalk : public ::testing::Test {
 protected:
  SearchResult think(const SearchRequest& request) {
    test::ScriptedHost host;
    return engine->think(request, host, observer);
  }
  std::unique_ptr<E> engine = std::make_unique<E>();
  test::RecordingObserver observer;
};

using Engines = ::testing::Types<Engine, reference::Engine>;
TYPED_TEST_SUITE(MainWalk, Engines);

TYPED_TEST(MainWalk, DepthOneScoresEveryRootMoveAndDepthTwoSortsThemByScore) {
  const SearchResult result = this->think(test::requestFor(kStartFen, 1));
  const auto& walk = this->engine->walk();
  // Every leaf is quiet (black has no capture): two evaluations each.
  EXPECT_EQ(result.nodeCount, 40u);
  ASSERT_EQ(walk.plyMoveCount[1], 20);
  // Each root score is the full evaluation after the move (the material
  // never falls 100 below the best score, so no lazy cut).
  Position start = test::positionFromFen(kStartFen);
  MoveList moves;
  generateWhiteMoves(start, moves);
  std::vector<std::pair<int, Move>> expected;
  for (int i = 1; i <= moves.count; ++i) {
    Position after = start;
    makeMove(after, moves[i].move());
    EvalState state;
    state.gamePhase = computeGamePhase(start.board, kBlack);
    expected.emplace_back(evaluate(after, kBlack, state, LazyBound{1, 0}), moves[i].move());
  }
  // Sorted highest first, equal scores in generation order.
  std::stable_sort(expected.begin(), expected.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  for (int i = 1; i <= 20; ++i) {
    EXPECT_EQ(walk.rootScores[i], expected[i - 1].first) << i;
    EXPECT_EQ(walk.plyMoves[1][i], expected[i - 1].second) << i;
  }
  EXPECT_EQ(uciMoveText(*result.move), "d2d4");
  EXPECT_EQ(result.score, 9);
  EXPECT_EQ(this->observer.eventsOf("depth"), std::vector<std::string>{"depth 2 of 20 first d2d4"});
}

TYPED_TEST(MainWalk, ThePreviousLineLeadsEveryListOnTheLineOfFirstMoves) {
  this->think(test::requestFor(kStartFen, 4));
  std::string lastLine;
  int lastDepth = 0;
  for (const std::string& e : this->observer.events) {
    if (e.rfind("done ", 0) == 0) {
      lastLine = e.substr(e.find(':') + 1);
      lastDepth = e[5] - '0';
    }
    // The first best line of the next depth extends the last finished line.
    if (e.rfind("best ", 0) == 0 && lastDepth > 0 &&
        e.find("depth " + std::to_string(lastDepth + 1)) != std::string::npos) {
      EXPECT_EQ(e.substr(e.find(':') + 1, lastLine.size()), lastLine) << e;
      lastDepth = 0;
    }
  }
}

TYPED_TEST(MainWalk, AMateAtTheSecondPlyScoresTheMateValueAndEndsTheSearch) {
  // Ra8 mates: the reply list is empty, and the next evaluation gives 19000.
  const SearchResult result =
      this->think(test::requestFor("6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1", 10));
  EXPECT_EQ(uciMoveText(*result.move), "a1a8");
  // Twenty root moves, none with a capture reply: two evaluations each.
  const auto done = this->observer.eventsOf("done");
  ASSERT_EQ(done.size(), 1u);
  EXPECT_EQ(done[0], "done 1 score 19000 nodes 40: a1a8");
  // Depth 2 re-searches its first root move, then the mate stops the search.
  // The mated side's empty node ends the line: nobody moves on from it, so
  // the score is the mate value itself, and the line holds no reply.
  EXPECT_EQ(result.searchDepth, 2);
  EXPECT_EQ(result.score, 19000);
  EXPECT_EQ(this->observer.eventsOf("best").back(), "best 19000 entry 1 depth 2 t 0: a1a8 0000");
}

TYPED_TEST(MainWalk, TheWalkHandsUpForcedLinesAndAMateFoundInDepthTwoIsPlayed) {
  // Positions from games: a mate in one walked into, a mate found and not
  // played. Each node whose first move is also its last (a single reply to
  // a check, a finished position) hands its own score up, and a mate found
  // during depth 2 ends the search with that move.
  struct Case {
    const char* fen;
    int depth;
    const char* move;
    int score;
    std::uint64_t nodes;
  };
  const Case cases[] = {
      // The move, the score and the evaluations. a: F6G5 walks into Qh8 mate.
      {"r2q2k1/pppb1p2/3prbpQ/6B1/3pP1P1/5P2/PPP1B3/R3K2R b KQ - 0 17", 4, "d6d5", -215, 744253},
      // b: B5A6 lets ...Re1 mate.
      {"4r3/1R3pk1/p4np1/1P5p/P7/3R4/2r2PPP/3N2K1 w - - 1 31", 5, "g1f1", 112, 1426049},
      // c: H5G3 runs into Rb8 mate; H2G2 mates in 3, found during depth 5.
      {"6k1/5ppp/2p1p3/2Pp3n/3P4/2P2P2/r6r/1R4K1 b - - 1 39", 5, "h2g2", 19000, 29807},
      // d: depth 2 sees A3A2 mate in one; the best depth-1 move was B2C3.
      {"4k3/8/8/K3p1p1/5p2/p7/1q6/8 b - - 3 90", 8, "a3a2", 19000, 94},
      // e: depth 2 finds the mate of E5B8 (in three); the best depth-1 move was
      // F2F4.
      {"5k2/4bpp1/5r2/3RQ2p/8/6P1/2q2P1P/6KR w - - 1 32", 3, "e5b8", 19000, 230},
  };
  for (const Case& c : cases) {
    // The literal engine takes a while for the longest one (b), which fails
    // for the same reason as (a).
    if (std::is_same_v<TypeParam, reference::Engine> && c.nodes > 1000000) continue;
    SCOPED_TRACE(std::string(c.fen) + " depth " + std::to_string(c.depth));
    const SearchResult result = this->think(test::requestFor(c.fen, c.depth));
    ASSERT_TRUE(result.move.has_value());
    EXPECT_EQ(uciMoveText(*result.move), c.move);
    EXPECT_EQ(result.score, c.score);
    EXPECT_EQ(result.nodeCount, c.nodes);
  }
}

// Every position the production engine evaluated has both kings.
void expectOnlyRealPositions(const std::vector<EvaluationRecord>& records) {
  for (const EvaluationRecord& r : records) {
    int white = 0;
    int black = 0;
    for (int y = 1; y <= 8; ++y) {
      for (int x = 1; x <= 8; ++x) {
        white += r.position.board(x, y) == kKing;
        black += r.position.board(x, y) == -kKing;
      }
    }
    ASSERT_EQ(white, 1);
    ASSERT_EQ(black, 1);
  }
}

TYPED_TEST(MainWalk, ANodeWithoutMovesEndsItsLine) {
  // Positions where the engine can stalemate or lose its queen at once. Once
  // a side has no move, the other one never moves twice, no stale list is
  // replayed on another position and no king is taken: the engine neither
  // announces a mate nor stalemates a won game.
  struct Case {
    const char* fen;
    int depth;
    const char* move;
    int score;  // the last completed depth's, 0 = not checked
  };
  const Case cases[] = {
      {"7k/8/6Q1/8/8/8/8/K7 w - - 0 1", 3, "g6f6", 0},
      {"7k/8/6Q1/8/8/8/8/K7 w - - 0 1", 4, "g6f6", 912},
      {"8/4R3/k7/B7/PP1N2PP/8/8/6K1 w - - 3 43", 4, "e7e8", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fen) + " depth " + std::to_string(c.depth));
    this->observer.events.clear();
    std::vector<EvaluationRecord> records;
    if constexpr (std::is_same_v<TypeParam, Engine>) this->engine->recordEvaluations(&records);
    const SearchResult result = this->think(test::requestFor(c.fen, c.depth));
    ASSERT_TRUE(result.move.has_value());
    EXPECT_EQ(uciMoveText(*result.move), c.move);
    EXPECT_EQ(result.searchDepth, c.depth + 1);  // no mate stopped it
    EXPECT_LT(result.score, kMateThreshold);
    if (c.score != 0) {
      EXPECT_EQ(result.score, c.score);
    }
    if constexpr (std::is_same_v<TypeParam, Engine>) {
      EXPECT_FALSE(records.empty());
      expectOnlyRealPositions(records);
      this->engine->recordEvaluations(nullptr);
    }
  }
}

TYPED_TEST(MainWalk, TheStartAndBenchmarkSearchesAreUnchanged) {
  const SearchResult start = this->think(test::requestFor(kStartFen, 4));
  EXPECT_EQ(uciMoveText(*start.move), "d2d4");
  EXPECT_EQ(start.nodeCount, 71159u);
  const SearchResult bench =
      this->think(test::requestFor("1k4b1/pp4pp/2r5/4p3/3p2PP/qPpP1P2/P1P1NQ2/KR6 b - - 0 1", 3));
  EXPECT_EQ(uciMoveText(*bench.move), "a3a2");
  EXPECT_EQ(bench.nodeCount, 10394u);
}

TYPED_TEST(MainWalk, ProgressLinesNameTheNextRootMoveThenTheSlotPastTheEnd) {
  this->think(test::requestFor(kStartFen, 2));
  const auto progress = this->observer.eventsOf("progress");
  ASSERT_EQ(progress.size(), 20u);
  EXPECT_EQ(progress[0].rfind("progress 2 of 20 ", 0), 0u);
  // After the last root move the line names entry 21, which holds nothing.
  EXPECT_EQ(progress.back(), "progress 21 of 20 0000");
}

TYPED_TEST(MainWalk, EveryLegalMoveHasItsPlaceInTheLists) {
  // 218 legal moves for white, many of them mates: depth 1 scores them all.
  const SearchResult result =
      this->think(test::requestFor("R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - - 0 1", 1));
  EXPECT_EQ(this->engine->walk().plyMoveCount[1], 218);
  EXPECT_EQ(result.score, 19000);
  EXPECT_EQ(this->observer.eventsOf("depth").back().rfind("depth 2 of 218 ", 0), 0u);
}

TYPED_TEST(MainWalk, TheEngineMatedOrStalematedHasNoMove) {
  for (const char* fen : {"rnb1kbnr/pppp1ppp/8/4p3/5PPq/8/PPPPP2P/RNBQKBNR w KQkq - 1 3",
                          "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1"}) {
    const SearchResult result = this->think(test::requestFor(fen, 10));
    EXPECT_FALSE(result.move.has_value()) << fen;
    EXPECT_EQ(result.nodeCount, 0u);
  }
  EXPECT_TRUE(this->observer.events.empty());
}

TYPED_TEST(MainWalk, TheEngineNeverPlaysAMoveThatTakesTheKing) {
  // Only an imported position can leave the side not to move in check: here
  // the white queen on f7 attacks the black king with white to move. The
  // engine plays a real move instead of taking the king.
  const Position pos = test::positionFromPlacement("rnbqkbnr/pppp1Qpp/8/4p3/8/8/PPPPPPPP/RNB1KBNR");
  for (int depth : {1, 3}) {
    const SearchResult result = this->think(searchRequestForSideToMove(pos, kWhite, depth));
    ASSERT_TRUE(result.move.has_value());
    EXPECT_FALSE(result.move->toX == 5 && result.move->toY == 1) << uciMoveText(*result.move);
    for (int i = 1; i <= this->engine->walk().plyMoveCount[1]; ++i) {
      const Move& m = this->engine->walk().plyMoves[1][i];
      EXPECT_NE(pos.board(m.toX, m.toY), -kKing) << uciMoveText(m);
    }
  }
}

TEST(Engines, TwoEnginesRunSideBySideWithoutSharingAnything) {
  const auto events = [](Engine& engine, const SearchRequest& request) {
    test::ScriptedHost host;
    test::RecordingObserver observer;
    engine.think(request, host, observer);
    return observer.events;
  };
  const SearchRequest start = test::requestFor(kStartFen, 3);
  const SearchRequest ending = test::requestFor("8/3k4/2n5/8/3PB3/4K3/8/8 w - - 0 1", 4);
  auto a = std::make_unique<Engine>();
  auto b = std::make_unique<Engine>();
  const auto aFirst = events(*a, start);
  const auto bFirst = events(*b, ending);
  // Each engine's second search follows only its own first one.
  const auto aSecond = events(*a, ending);
  auto fresh = std::make_unique<Engine>();
  events(*fresh, start);
  EXPECT_EQ(events(*fresh, ending), aSecond);
  auto freshB = std::make_unique<Engine>();
  EXPECT_EQ(events(*freshB, ending), bFirst);
  EXPECT_FALSE(aFirst.empty());
}

// The steps of the walk on tables set up by hand (the literal engine).
class WalkSteps : public ::testing::Test {
 protected:
  void SetUp() override {
    e->state_.searchDepth = 3;
    for (int p = 0; p < reference::kPlyRows; ++p) {
      e->walk_.plyMoveIndex[p] = 0;
      e->walk_.plyMoveCount[p] = 0;
      e->walk_.nodeScore[p] = 0;
    }
  }
  void setPly(int ply, int index, int count, int score) {
    e->walk_.plyMoveIndex[ply] = static_cast<std::int16_t>(index);
    e->walk_.plyMoveCount[ply] = static_cast<std::int16_t>(count);
    e->walk_.nodeScore[ply] = static_cast<std::int16_t>(score);
  }
  std::unique_ptr<reference::Engine> e = std::make_unique<reference::Engine>();
};

TEST_F(WalkSteps, OddPlyLeafAboveItsParentsBoundIsCut) {
  setPly(1, 1, 20, 0);
  setPly(2, 2, 20, 50);  // the node at ply 2 has a finished move: 50 so far
  setPly(3, 1, 20, 0);
  e->testCutoffs(3, 60);
  EXPECT_EQ(e->walk_.plyMoveCount[3], 1);  // cut: the reply at ply 2 will not take 60
  setPly(3, 1, 20, 0);
  e->testCutoffs(3, 40);
  EXPECT_EQ(e->walk_.plyMoveCount[3], 20);
}

TEST_F(WalkSteps, EvenPlyLeafBelowItsParentOrTheRootIsCut) {
  e->state_.searchDepth = 2;
  setPly(1, 2, 20, 30);
  setPly(2, 1, 20, 0);
  e->testCutoffs(2, 10);  // below the root's 30
  EXPECT_EQ(e->walk_.plyMoveCount[2], 1);
  setPly(2, 1, 20, 0);
  e->testCutoffs(2, 40);
  EXPECT_EQ(e->walk_.plyMoveCount[2], 20);
}

TEST_F(WalkSteps, TheDeepTestComparesOnlyTheLowestAncestorWithAFinishedMove) {
  e->state_.searchDepth = 4;
  setPly(1, 2, 20, 100);  // k0 = 1: the root has 100
  setPly(2, 1, 20, 0);    // index 1: no bound here
  setPly(3, 1, 20, 0);
  setPly(4, 2, 20, 0);
  // Ply 2 has no finished move, so the leaf score at ply 4 is what the root
  // is compared with: 100 > 150 is false, nothing is cut.
  e->testCutoffs(4, 150);
  EXPECT_EQ(e->walk_.plyMoveCount[2], 20);
  EXPECT_EQ(e->walk_.plyMoveCount[4], 20);
  // A leaf below the root's 100 is cut.
  e->testCutoffs(4, 50);
  EXPECT_EQ(e->walk_.plyMoveCount[4], 2);
  setPly(4, 2, 20, 0);
  // With a finished move at ply 2 scoring 90 (below the root's 100), plies 2
  // to 4 are cut at once.
  setPly(2, 2, 20, 90);
  e->testCutoffs(4, 50);
  EXPECT_EQ(e->walk_.plyMoveCount[2], 2);
  EXPECT_EQ(e->walk_.plyMoveCount[3], 1);
  EXPECT_EQ(e->walk_.plyMoveCount[4], 2);
}

TEST_F(WalkSteps, TheDeepTestIgnoresNearerAncestors) {
  e->state_.searchDepth = 5;
  setPly(1, 2, 20, 100);  // k0 = 1
  setPly(2, 1, 20, 0);
  setPly(3, 2, 20, 500);  // an engine node already sure of 500...
  setPly(4, 2, 20, 200);  // ...above a reply node that has 200 at most
  setPly(5, 1, 20, 0);
  e->testCutoffs(5, 150);
  // Only the root is compared (100 > 200 is false), and the leaf test at ply
  // 5 compares with ply 4 (200 < 150 is false): nothing is cut.
  for (int p = 2; p <= 5; ++p) EXPECT_EQ(e->walk_.plyMoveCount[p], 20) << p;
  // With the root on its first move, ply 3 is the lowest ancestor with a
  // finished move, and its 500 cuts plies 4 and 5.
  setPly(1, 1, 20, 100);
  e->testCutoffs(5, 150);
  EXPECT_EQ(e->walk_.plyMoveCount[3], 20);
  EXPECT_EQ(e->walk_.plyMoveCount[4], 2);
  EXPECT_EQ(e->walk_.plyMoveCount[5], 1);
}

TEST_F(WalkSteps, BackingUpCopiesTheFirstMoveUpBeforeTheParentComparison) {
  test::ScriptedHost host;
  test::RecordingObserver observer;
  e->host_ = &host;
  e->observer_ = &observer;
  e->state_.searchDepth = 2;
  setPly(1, 1, 20, 0);
  setPly(2, 1, 20, 0);
  e->backUpScores(2, -30);
  // The first reply's score is the node's score and, along the line of first
  // moves, at once the root's.
  EXPECT_EQ(e->walk_.nodeScore[2], -30);
  EXPECT_EQ(e->walk_.nodeScore[1], -30);
  // A second root move: its only reply of 20 is copied to ply 2 and, the
  // reply node being complete, handed to the root.
  setPly(1, 2, 20, -30);
  setPly(2, 1, 1, 0);
  e->backUpScores(2, 20);
  EXPECT_EQ(e->walk_.nodeScore[2], 20);
  EXPECT_EQ(e->walk_.nodeScore[1], 20);
  EXPECT_EQ(e->walk_.nodeBestIndex[1], 2);
  ASSERT_EQ(observer.eventsOf("best").size(), 2u);

  // Depth 3, a third root move with a single reply, whose ply-2 score is
  // still an earlier node's -500: the last leaf of the engine node below it
  // finishes both. The reply node first takes the 80 of the node below, and
  // only then is compared with the root's 20, which it beats.
  e->state_.searchDepth = 3;
  setPly(1, 3, 20, 20);
  setPly(2, 1, 1, -500);
  setPly(3, 3, 3, 80);
  e->backUpScores(3, 70);
  EXPECT_EQ(e->walk_.nodeScore[2], 80);
  EXPECT_EQ(e->walk_.nodeScore[1], 80);
  EXPECT_EQ(e->walk_.nodeBestIndex[1], 3);
}

TEST_F(WalkSteps, ReorderingMovesTheBestRootEntryToTheFront) {
  e->state_.searchDepth = 3;
  e->walk_.plyMoveCount[1] = 4;
  for (int i = 1; i <= 4; ++i)
    e->walk_.plyMoves[1][i] = Move{static_cast<std::int16_t>(i), 1, 1, 1, 0};
  e->walk_.nodeBestIndex[1] = 1;
  e->reorderRootMoves();
  EXPECT_EQ(e->walk_.plyMoves[1][1].fromX, 1);
  e->walk_.nodeBestIndex[1] = 3;
  e->reorderRootMoves();
  std::vector<int> order;
  for (int i = 1; i <= 4; ++i) order.push_back(e->walk_.plyMoves[1][i].fromX);
  EXPECT_EQ(order, (std::vector<int>{3, 1, 2, 4}));
  EXPECT_EQ(e->walk_.nodeBestIndex[1], 1);
}

}  // namespace
}  // namespace qv
