#include <gtest/gtest.h>

#include "board/fen.h"

namespace qv {
namespace {

TEST(FenSetup, StartPosition) {
  const auto setup = positionFromFen(kStartFen);
  ASSERT_TRUE(setup.has_value());
  EXPECT_EQ(setup->position.board, startBoard());
  EXPECT_EQ(setup->sideToMove, kWhite);
  EXPECT_EQ(setup->position.whiteKingX, 5);
  EXPECT_EQ(setup->position.whiteKingY, 8);
  EXPECT_EQ(setup->position.blackKingY, 1);
  EXPECT_EQ(positionToFen(setup->position, kWhite), kStartFen);
}

TEST(FenSetup, StateRowFromCastlingAndEnPassantFields) {
  struct Case {
    const char* fen;
    std::array<int, 8> stateRow;
  };
  for (const Case& c : {
           Case{"rnbqkbnr/pppp1ppp/8/8/3pP3/8/PPP2PPP/RNBQKBNR b KQkq e3 0 3",
                {1, 1, 1, 1, 5, 7, 5, 5}},
           Case{"rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR w Kq d6 0 3",
                {1, 0, 0, 1, 4, 2, 4, 4}},
           // a right whose rook has left its corner is not granted
           Case{"4k3/8/8/8/8/8/8/4K2R w KQkq - 0 1", {1, 0, 0, 0, 0, 0, 0, 0}},
           // an en passant square without the pawn that made it is ignored
           Case{"4k3/8/8/8/8/8/8/4K3 b - e3 0 1", {0, 0, 0, 0, 0, 0, 0, 0}},
           Case{"4k3/8/8/8/8/8/8/4K3", {0, 0, 0, 0, 0, 0, 0, 0}},
       }) {
    const auto setup = positionFromFen(c.fen);
    ASSERT_TRUE(setup.has_value()) << c.fen;
    for (int cell = 1; cell <= 8; ++cell) {
      EXPECT_EQ(setup->position.board.stateCell(cell), c.stateRow[cell - 1])
          << c.fen << " cell " << cell;
    }
  }
}

TEST(FenSetup, RefusesWhatIsNotAPosition) {
  for (const char* fen : {
           "",
           "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP w",            // seven ranks
           "rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w",   // nine squares
           "rnbqkbnr/ppppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w",  // nine squares
           "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNX w",   // unknown letter
           "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x",   // side
           "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQxq",
           "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e5",
           "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - x 1",
           "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1 7",
           "8/8/8/8/8/8/8/4K3 w - - 0 1",      // no black king
           "4k3/8/8/8/8/8/8/4KK2 w - - 0 1",   // two white kings
           "P3k3/8/8/8/8/8/8/4K3 w - - 0 1",   // pawn on the last rank
           "4k3/4R3/8/8/8/8/8/4K3 w - - 0 1",  // black, not to move, in check
       }) {
    std::string error;
    EXPECT_FALSE(positionFromFen(fen, &error).has_value()) << fen;
    EXPECT_FALSE(error.empty()) << fen;
  }
}

// More pieces than a game can give a colour made lists that do not hold
// every move (the first position has more than 255 white moves), so perft
// and the engine were silently wrong; such material is refused. Promoted
// pieces up to the number of missing pawns are fine.
TEST(FenSetup, MaterialNoGameCanReachIsRefused) {
  struct Case {
    const char* fen;
    const char* error;  // empty: accepted
  };
  for (const Case& c : {
           Case{"knQQQQ2/nn4QQ/QQ5Q/Q6Q/Q6Q/Q6Q/Q6Q/QQQQQQQK w - - 0 1",
                "white has more pieces than promotions of its missing pawns can give"},
           Case{"4k3/pppppppp/p7/8/8/8/8/4K3 w - - 0 1", "black has more than eight pawns"},
           Case{"4k3/8/8/8/8/8/PPPPPPPP/QQ2K3 w - - 0 1",
                "white has more pieces than promotions of its missing pawns can give"},
           Case{"4k3/8/8/8/8/8/PPPPPP2/QQ2K1NN w - - 0 1", ""},  // two pawns gone, two made
           Case{"R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - - 0 1", ""},  // 218 moves
           Case{"nnnk4/bbb5/rrr5/8/8/8/8/4K3 w - - 0 1", ""},
       }) {
    std::string error;
    const auto setup = positionFromFen(c.fen, &error);
    EXPECT_EQ(setup.has_value(), *c.error == 0) << c.fen;
    EXPECT_EQ(error, c.error) << c.fen;
  }
}

}  // namespace
}  // namespace qv
