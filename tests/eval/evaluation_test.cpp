// The evaluation driver: the start position, mate and stalemate scores, the
// lazy cut, the node count and the engine's point of view.
#include "eval/evaluation.h"

#include <gtest/gtest.h>

#include "board/fen.h"
#include "eval/game_phase.h"
#include "eval/piece_values.h"
#include "support/board_fixtures.h"

namespace qv {
namespace {

std::int16_t fullEvaluation(const Position& pos, int userSide) {
  EvalState state;
  state.gamePhase = computeGamePhase(pos.board, userSide);
  return evaluate(pos, userSide, state, LazyBound{1, 0});
}

TEST(Evaluate, OpeningPositionsFromEitherEngineColour) {
  struct Case {
    const char* fen;
    int userSide;
    int expected;
  };
  const Case cases[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", kWhite, 0},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", kBlack, 0},
      // 1. e4 with the engine black: the f1 bishop reaches five squares (-5),
      // the e-pawn no longer earns its +4 in the centre.
      {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", kWhite, -9},
      {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", kBlack, 9},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fullEvaluation(test::positionFromFen(c.fen), c.userSide), c.expected)
        << c.fen << " userSide " << c.userSide;
  }
}

TEST(Evaluate, NoMovesFlagsGiveMateAndStalemateScores) {
  const Position pos = test::positionFromPlacement("4k3/8/8/8/8/8/8/Q3K3");
  constexpr NoMovesFinding kNone = NoMovesFinding::kNone;
  constexpr NoMovesFinding kCheckmated = NoMovesFinding::kCheckmated;
  constexpr NoMovesFinding kStalemated = NoMovesFinding::kStalemated;
  struct Case {
    NoMovesFinding white;
    NoMovesFinding black;
    int userSide;
    int expected;
  };
  const Case cases[] = {
      {kCheckmated, kNone, kWhite, 19000},  // white mated, the engine black
      {kCheckmated, kNone, kBlack, -19000},
      {kNone, kCheckmated, kWhite, -19000},
      {kNone, kCheckmated, kBlack, 19000},
      {kStalemated, kNone, kWhite, 0},  // the queen up counts for nothing
      {kNone, kStalemated, kBlack, 0},
  };
  for (const Case& c : cases) {
    EvalState state;
    state.gamePhase = kMiddleGame;
    EXPECT_EQ(evaluate(pos, c.userSide, state, LazyBound{1, 0}, NoMoves{c.white, c.black}),
              c.expected);
    EXPECT_EQ(state.nodeCount, 1u);
  }
}

TEST(Evaluate, LazyCutSkipsThePositionalTermsOnlyWellBelowTheRootScore) {
  // White a rook up; the white rook on a1 has mobility, so the positional
  // terms are visible in the score.
  const Position pos = test::positionFromPlacement("4k3/pppp4/8/8/8/8/PPPP4/R3K3");
  EvalState state;
  state.gamePhase = kMiddleGame;
  const std::int16_t full = evaluate(pos, kBlack, state, LazyBound{1, 0});
  ASSERT_NE(full, 500);
  // The engine white, best root score 50: 500 is not below -50.
  EXPECT_EQ(evaluate(pos, kBlack, state, LazyBound{2, 50}), full);
  // The engine black: -500 is below 50 - 100 once a root move is finished...
  EXPECT_EQ(evaluate(pos, kWhite, state, LazyBound{2, 50}), -500);
  // ...but never for the first root move of an iteration.
  EXPECT_EQ(evaluate(pos, kWhite, state, LazyBound{1, 50}), -full);
  // Exactly 100 below is not more than 100 below.
  EXPECT_EQ(evaluate(pos, kWhite, state, LazyBound{2, -400}), -full);
  EXPECT_EQ(state.nodeCount, 5u);
}

TEST(Evaluate, OddMaterialIsSummedWideAndHeldTo16Bits) {
  // Three white kings: -57000 + 19000 from black's side, beyond 16 bits.
  const Position pos = test::positionFromPlacement("7k/8/8/8/8/8/8/KK1K4");
  EvalState state;
  state.gamePhase = kEndGame;
  EXPECT_EQ(evaluate(pos, kWhite, state, LazyBound{1, 0}), -32767);
  EXPECT_EQ(evaluate(pos, kBlack, state, LazyBound{1, 0}), 32767);
  EXPECT_EQ(evaluateTerms(pos, kEndGame).material, -38000);
}

}  // namespace
}  // namespace qv
