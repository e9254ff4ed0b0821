#include "eval/game_phase.h"

#include <gtest/gtest.h>

#include "eval/piece_values.h"
#include "support/board_fixtures.h"

namespace qv {
namespace {

TEST(GamePhase, CountsOnlyTheEnginesPieces) {
  struct Case {
    const char* fen;
    int userSide;
    std::int16_t expected;
  };
  const Case cases[] = {
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", kWhite, kOpening},
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", kBlack, kOpening},
      // Eight on the back rank, but no castling right left.
      {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - - 0 1", kWhite, kMiddleGame},
      // King, queen, rook, bishop and knight: five pieces.
      {"1nb1k3/pppppppp/8/8/8/3q3r/PPPPPPPP/RNBQKBNR w - - 0 1", kWhite, kMiddleGame},
      // King, queen, rook, bishop: the end game whatever white has.
      {"2b1k3/pppppppp/8/8/8/3q3r/PPPPPPPP/RNBQKBNR w - - 0 1", kWhite, kEndGame},
      // Four on the back rank with a castling right, but only four pieces.
      {"r1bqk3/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w q - 0 1", kWhite, kEndGame},
      // Five pieces, four on the back rank and the queen-side right: opening.
      {"r1bqk3/pppppppp/8/8/8/7n/PPPPPPPP/RNBQKBNR w q - 0 1", kWhite, kOpening},
      // Only three on the back rank.
      {"r2qk3/pppppppp/8/8/8/5b1n/PPPPPPPP/RNBQKBNR w q - 0 1", kWhite, kMiddleGame},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(computeGamePhase(test::positionFromFen(c.fen).board, c.userSide), c.expected)
        << c.fen;
  }
}

}  // namespace
}  // namespace qv
