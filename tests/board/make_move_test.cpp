/*
 * Plays moves on small positions and checks the board, a king square and the state cells that hold
 * the castling states and the last move. Moves given as text go through play, which looks them up
 * among the generated moves first; moves built by hand go straight to makeMove, without the
 * generator.
 */
#include <gtest/gtest.h>

#include "board/attacks.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/notation.h"
#include "support/board_fixtures.h"

namespace qv {
namespace {

// The order is white king-side, white queen-side, black king-side, black queen-side. A 1 means the
// right is still there, 0 that it is lost, and 2 that the side has castled on that wing.
std::array<int, 4> castlingStates(const Position& pos) {
  return {pos.board.stateCell(1), pos.board.stateCell(2), pos.board.stateCell(3),
          pos.board.stateCell(4)};
}

Move play(Position& pos, int side, std::string_view text) {
  MoveList moves;
  generateMoves(pos, side, moves);
  const auto record = findUciMove(moves, text);
  EXPECT_TRUE(record.has_value()) << text << " is not legal";
  // The EXPECT above records a failure but does not leave the function, so this return keeps an
  // empty record from being used and no move is made.
  if (!record) return {};
  makeMove(pos, record->move());
  return record->move();
}

TEST(MakeMove, CastlingMovesTheRookAndMarksTheWing) {
  Position pos = test::positionFromFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
  play(pos, kWhite, "e1g1");
  EXPECT_EQ(pos.board(7, 8), kKing);
  EXPECT_EQ(pos.board(6, 8), kRook);
  EXPECT_EQ(pos.board(8, 8), 0);
  EXPECT_EQ(castlingStates(pos), (std::array<int, 4>{2, 0, 1, 1}));
  EXPECT_EQ(pos.whiteKingX, 7);
  play(pos, kBlack, "e8c8");
  EXPECT_EQ(pos.board(3, 1), -kKing);
  EXPECT_EQ(pos.board(4, 1), -kRook);
  EXPECT_EQ(pos.board(1, 1), 0);
  EXPECT_EQ(castlingStates(pos), (std::array<int, 4>{2, 0, 0, 2}));
  play(pos, kWhite, "g1g2");  // a later king move turns the 2 back into 0
  EXPECT_EQ(castlingStates(pos), (std::array<int, 4>{0, 0, 0, 2}));
}

TEST(MakeMove, RookLeavingItsCornerLosesThatWingOnly) {
  Position pos = test::positionFromFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
  play(pos, kWhite, "h1h5");
  EXPECT_EQ(castlingStates(pos), (std::array<int, 4>{0, 1, 1, 1}));
  play(pos, kBlack, "a8a5");
  EXPECT_EQ(castlingStates(pos), (std::array<int, 4>{0, 1, 1, 0}));
}

TEST(MakeMove, ACaptureOnACornerEndsThatRight) {
  // The rook of h1 is taken; another white rook then reaches h1. Castling
  // king-side must not come back with it.
  Position pos = test::positionFromFen("4k3/8/8/8/8/7R/6b1/4K2R b K - 0 1");
  play(pos, kBlack, "g2h1");
  EXPECT_EQ(pos.board.stateCell(state::whiteKingSideCastle), 0);
  // The second rook takes the bishop on h1, so king and rook stand at home with f1 and g1 empty:
  // only the state cell can still rule castling out.
  play(pos, kWhite, "h3h1");
  play(pos, kBlack, "e8d8");
  MoveList moves;
  generateWhiteMoves(pos, moves);
  EXPECT_FALSE(findUciMove(moves, "e1g1").has_value());

  // A state of 2 stays: that side has castled and its rook has left the corner.
  Position castled = test::positionFromPlacement("4k3/8/8/8/8/8/6b1/5RKN");
  castled.board.stateCell(state::whiteKingSideCastle) = 2;
  makeMove(castled, Move{7, 7, 8, 8, 0});  // Bg2xh1
  EXPECT_EQ(castled.board.stateCell(state::whiteKingSideCastle), 2);
}

TEST(MakeMove, EnPassantPromotionAndLastMove) {
  Position pos = test::positionFromPlacement("r3k3/1P6/8/3pP3/8/8/8/4K3");
  // The captured pawn stands on d5, (4, 4), not on the target square d6, (4, 3), so its square has
  // to be emptied separately.
  makeMove(pos, Move{5, 4, 4, 3, kEnPassant});  // e5xd6
  EXPECT_EQ(pos.board(4, 3), kPawn);
  EXPECT_EQ(pos.board(4, 4), 0);
  EXPECT_EQ(pos.board(5, 4), 0);
  makeMove(pos, Move{2, 2, 1, 1, kPromoteQueen});  // b7xa8=Q
  EXPECT_EQ(pos.board(1, 1), kQueen);
  EXPECT_EQ(pos.board(2, 2), 0);
  EXPECT_EQ(pos.board.stateCell(state::lastFromX), 2);
  EXPECT_EQ(pos.board.stateCell(state::lastFromY), 2);
  EXPECT_EQ(pos.board.stateCell(state::lastToX), 1);
  EXPECT_EQ(pos.board.stateCell(state::lastToY), 1);
  Position black = test::positionFromPlacement("4k3/8/8/8/8/8/1p6/4K3");
  // The promotion code carries no colour: the same codes serve both sides, and the black pawn's
  // knight comes out negative.
  makeMove(black, Move{2, 7, 2, 8, kPromoteKnight});
  EXPECT_EQ(black.board(2, 8), -kKnight);
}

TEST(MakeMove, AllZeroMoveOnlyClearsTheLastMoveCells) {
  Position pos = test::positionFromFen("4k3/8/8/8/8/8/4P3/4K3 w - - 0 1");
  // A real move first fills the four cells with 5, 7, 5, 5; on cells already zero the clearing
  // would not show.
  makeMove(pos, Move{5, 7, 5, 5, 0});
  Position after = pos;
  makeMove(pos, allZeroMove);
  for (int cell = state::lastFromX; cell <= state::lastToY; ++cell) {
    after.board.stateCell(cell) = 0;
  }
  EXPECT_EQ(pos, after);
}

}  // namespace
}  // namespace qv
