// The horizon search: stand-pat at quiet leaves, checks, mates, forced
// replies, the capture filter and the horizon limits of each depth.
#include <gtest/gtest.h>

#include <memory>

#include "board/fen.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/notation.h"
#include "eval/evaluation.h"
#include "eval/game_phase.h"
#include "search/engine.h"
#include "search/reference_engine.h"
#include "search/search_fixtures.h"
#include "support/board_fixtures.h"

namespace qv {
namespace {

// The full evaluation of `fen` after `moves`, for the engine playing the
// side to move of `fen`, with the phase of `fen`.
std::int16_t evaluationAfter(const char* fen, std::initializer_list<const char*> moves) {
  int side = kWhite;
  Position pos = test::positionFromFen(fen, &side);
  const int userSide = otherSide(side);
  EvalState state;
  state.gamePhase = computeGamePhase(pos.board, userSide);
  int mover = side;
  for (const char* text : moves) {
    MoveList list;
    generateMoves(pos, mover, list);
    const auto record = findUciMove(list, text);
    EXPECT_TRUE(record.has_value()) << text;
    if (!record) return 0;
    makeMove(pos, record->move());
    mover = otherSide(mover);
  }
  return evaluate(pos, userSide, state, LazyBound{1, 0});
}

template <typename E>
class HorizonLeaves : public ::testing::Test {
 protected:
  // The depth-1 score of the root move `text` of `fen`.
  int depthOneScore(const char* fen, const char* text) {
    test::ScriptedHost host;
    test::RecordingObserver observer;
    engine->think(test::requestFor(fen, 1), host, observer);
    const auto& walk = engine->walk();
    for (int i = 1; i <= walk.plyMoveCount[1]; ++i) {
      if (uciMoveText(walk.plyMoves[1][i]) == text) return walk.rootScores[i];
    }
    ADD_FAILURE() << text << " is not a root move";
    return 0;
  }
  std::unique_ptr<E> engine = std::make_unique<E>();
};

using Engines = ::testing::Types<Engine, reference::Engine>;
TYPED_TEST_SUITE(HorizonLeaves, Engines);

TYPED_TEST(HorizonLeaves, ScoresOfLeafPositions) {
  // A check with three quiet replies: nothing is stored, the leaf is
  // evaluated again and that evaluation stands (the side to move is in check).
  const char* check = "4k3/8/8/8/8/8/8/R3K3 w - - 0 1";
  EXPECT_EQ(this->depthOneScore(check, "a1a8"), evaluationAfter(check, {"a1a8"}));
  // A check with one legal reply: it is stored and played though it captures
  // nothing, and the position after it is the score.
  const char* forced = "7k/8/6P1/8/8/8/8/R5K1 w - - 0 1";
  EXPECT_EQ(this->depthOneScore(forced, "a1a8"), evaluationAfter(forced, {"a1a8", "h8g7"}));
  // Checkmate at the leaf: the mate score.
  EXPECT_EQ(this->depthOneScore("6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1", "a1a8"), 19000);
  // Stalemate at the leaf: 0, whoever is ahead. Here black, stalemated by
  // Rh1 (every black piece pinned or blocked), is 200 up: standing pat would
  // be better for black, but nobody stands pat in a finished position.
  EXPECT_EQ(this->depthOneScore("k7/2Q5/8/8/8/8/8/7K w - - 0 1", "c7b6"), 0);
  const char* stalemate = "R5nk/4p1rb/4p3/4B3/8/p7/p7/K5R1 w - - 0 1";
  EXPECT_LT(evaluationAfter(stalemate, {"g1h1"}), 0);
  EXPECT_EQ(this->depthOneScore(stalemate, "g1h1"), 0);
  // A capture the opponent can answer: the exchange is played out (Qxd5
  // exd5). The position after it is a pawn down, far below the best root
  // score found before this eleventh root move: the lazy cut leaves the
  // material alone.
  const char* exchange = "4k3/8/4p3/3p4/8/8/8/3QK3 w - - 0 1";
  EXPECT_EQ(this->depthOneScore(exchange, "d1d5"), -100);
  EXPECT_NE(evaluationAfter(exchange, {"d1d5", "e6d5"}), -100);
}

// The capture filter on a position set up by hand (the literal engine).
class HorizonList : public ::testing::Test {
 protected:
  // Builds the horizon list of the side to move of `fen` at `horizonPly`.
  std::vector<std::string> build(const char* fen, int horizonPly) {
    int side = kWhite;
    e->board_ = test::positionFromFen(fen, &side);
    MoveList moves;
    generateMoves(e->board_, side, moves);
    e->horizon_.horizonMoveIndex[horizonPly] = 0;
    e->buildHorizonList(horizonPly, moves);
    std::vector<std::string> stored;
    for (int i = 1; i <= e->horizon_.horizonMoveCount[horizonPly]; ++i) {
      stored.push_back(uciMoveText(e->horizon_.horizonMoves[horizonPly][i]));
    }
    EXPECT_EQ(e->horizon_.horizonMoveIndex[horizonPly], stored.empty() ? 0 : 1);
    EXPECT_EQ(test::positionFromFen(fen).board, e->board_.board);
    return stored;
  }
  std::unique_ptr<reference::Engine> e = std::make_unique<reference::Engine>();
};

using Texts = std::vector<std::string>;

TEST_F(HorizonList, ALesserPieceTakingOnAnAttackedSquareNeedsSupportAndAnEarlyPly) {
  // Nxe5 puts the knight where d6 attacks it; d4 covers e5.
  const char* covered = "4k3/8/3p4/4p3/3P4/5N2/8/4K3 w - - 0 1";
  EXPECT_EQ(build(covered, 1), (Texts{"d4e5", "f3e5"}));
  EXPECT_EQ(build(covered, 2), (Texts{"d4e5", "f3e5"}));
  EXPECT_EQ(build(covered, 3), (Texts{"d4e5"}));
  // Without the d4 pawn nothing covers e5: dropped at every ply.
  EXPECT_EQ(build("4k3/8/3p4/4p3/8/5N2/8/4K3 w - - 0 1", 1), Texts{});
}

TEST_F(HorizonList, AfterTwoStoredEntriesAGainBelowTheLastOneIsDropped) {
  // Gains in generation order: bxa5 400, bxc5 205, dxc5 205, dxe5 200, fxe5 200.
  EXPECT_EQ(build("k7/8/8/r1b1n3/1P1P1P2/8/8/7K w - - 0 1", 1), (Texts{"b4a5", "b4c5", "d4c5"}));
}

TEST_F(HorizonList, QueenPromotionsAndOnlyMovesAreAlwaysStoredAndCapturesSortedByGain) {
  // Only the queen promotion of the quiet ones; the captures come first.
  EXPECT_EQ(build("3rk3/2P5/8/8/8/8/8/4K3 w - - 0 1", 3),
            (Texts{"c7d8q", "c7d8r", "c7d8b", "c7d8n", "c7c8q"}));
  // One legal move, quiet: stored.
  EXPECT_EQ(build("7k/8/6P1/8/8/8/8/R5K1 b - - 0 1", 3).size(), 0u);
  EXPECT_EQ(build("R6k/8/6P1/8/8/8/8/6K1 b - - 0 1", 3), Texts{"h8g7"});
  // A quiet position: nothing.
  EXPECT_EQ(build(kStartFen.data(), 1), Texts{});
}

// The deepest horizon ply a move is made at, iteration by iteration.
class DeepestHorizonMove : public test::RecordingObserver {
 public:
  explicit DeepestHorizonMove(reference::Engine& e) : e_(e) {}
  void iterationCompleted(const IterationReport& r) override {
    deepest.push_back(e_.deepestHorizonMove);
    e_.deepestHorizonMove = 0;
    test::RecordingObserver::iterationCompleted(r);
  }
  std::vector<int> deepest;

 private:
  reference::Engine& e_;
};

TEST(HorizonLimit, TenPliesAtDepthOneEightAtDepthTwoFourLater) {
  auto e = std::make_unique<reference::Engine>();
  DeepestHorizonMove observer(*e);
  test::ScriptedHost host;
  // Rooks, queens and knights all bearing on d5: long capture sequences.
  e->think(test::requestFor("3r1k2/3r4/2nq1n2/3r4/3R4/2NQ1N2/3R4/3R2K1 w - - 0 1", 4), host,
           observer);
  EXPECT_EQ(observer.deepest, (std::vector<int>{10, 8, 4, 4}));
}

}  // namespace
}  // namespace qv
