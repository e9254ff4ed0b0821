#include <gtest/gtest.h>

#include "game/game_end.h"
#include "game_fixture.h"
#include "support/board_fixtures.h"

namespace qv::test {
namespace {

TEST(GameEnd, BothColoursAreJudgedAndAMateIsNeverOverwritten) {
  struct Case {
    const char* placement;
    std::string_view message;
    bool gameOver;
  };
  for (const Case& c : {
           Case{"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", "", false},
           // Fool's mate: white to move and mated.
           Case{"rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR", kCheckmateText, true},
           Case{"rnb1kbnr/pppp1ppp/8/4p3/4P2q/5P2/PPPP2PP/RNBQKBNR", kCheckText, false},
           // Black has no move and is not in check.
           Case{"k7/2Q5/1K6/8/8/8/8/8", kStalemateText, false},
           // Black is mated and white has no move either: the mate stands.
           Case{"kr6/nrN2K2/8/6q1/6b1/5B2/8/5r2", kCheckmateText, true},
       }) {
    SCOPED_TRACE(c.placement);
    Position pos = positionFromPlacement(c.placement);
    MoveList white;
    MoveList black;
    const GameEndVerdict verdict = judgeGameEnd(pos, white, black);
    EXPECT_EQ(verdict.message, c.message);
    EXPECT_EQ(verdict.gameOver, c.gameOver);
  }
}

TEST_F(GameTest, AMatedColourWhoseOpponentHasNoMoveEndsTheGame) {
  files_->put("FEN.IN", "kr6/nrN2K2/8/6q1/6b1/5B2/8/5r2 b - - 0 1\n");
  play("FEN\rX");
  EXPECT_EQ(exit_, GameExit::Finished);
  EXPECT_EQ(text(7, 58, 10), "CHECKMATE!");
}

}  // namespace
}  // namespace qv::test
