/*
 * Checks that a game can be taken back move by move to exactly the positions it went through. The
 * play helper advances a position, its history and the side to move in step, and the tests then
 * call takeBackLastMove and compare. The history must be started from the board before the first
 * move, since that is where taking back ends.
 */
#include <gtest/gtest.h>

#include "board/attacks.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/notation.h"
#include "game/history.h"
#include "support/board_fixtures.h"

namespace qv {
namespace {

// Plays moves given in engine notation from `pos`, recording them.
void play(Position& pos, MoveHistory& history, int& side,
          std::initializer_list<const char*> moves) {
  for (const char* text : moves) {
    MoveList list;
    generateMoves(pos, side, list);
    // The move is looked up among the generated ones because the text lacks the special field,
    // which makeMove and the history need for castling or en passant.
    const auto record = findUciMove(list, text);
    ASSERT_TRUE(record.has_value()) << text;
    makeMove(pos, record->move());
    appendHistory(history, record->move());
    side = otherSide(side);
  }
}

TEST(History, TakeBackRebuildsEachEarlierPositionExactly) {
  Position pos = test::positionFromFen("r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 0 1");
  MoveHistory history;
  startHistory(history, pos.board);
  int side = kWhite;
  std::vector<Position> seen{pos};
  for (const char* move : {"e1g1", "e8c8", "e2e4", "f7f5", "e4e5", "d7d5"}) {
    // One move per call, so that seen[n] is the position after n half-moves, with seen[0] the
    // start.
    play(pos, history, side, {move});
    seen.push_back(pos);
  }
  ASSERT_EQ(history.historyCount(), 6);
  // The last position allows e5xd6 en passant; each take-back restores the
  // one before, castling rights and last move included.
  for (int n = 5; n >= 0; --n) {
    ASSERT_TRUE(takeBackLastMove(history, pos));
    EXPECT_EQ(history.historyCount(), n);
    EXPECT_EQ(pos.board, seen[static_cast<std::size_t>(n)].board) << "after " << n << " moves";
    // The king columns are kept outside the board, so comparing boards would miss a stale one;
    // castling here moves white's from 5 to 7 and black's from 5 to 3.
    EXPECT_EQ(pos.whiteKingX, seen[static_cast<std::size_t>(n)].whiteKingX);
    EXPECT_EQ(pos.blackKingX, seen[static_cast<std::size_t>(n)].blackKingX);
  }
  EXPECT_FALSE(takeBackLastMove(history, pos));  // nothing left: nothing changes
  EXPECT_EQ(pos.board, seen[0].board);
}

TEST(History, KeepsTheWholeGamePastTwoHundredHalfMoves) {
  Position pos = test::positionFromFen("4k3/8/8/8/8/8/8/4K2N w - - 0 1");
  MoveHistory history;
  startHistory(history, pos.board);
  int side = kWhite;
  // Four half-moves bring both sides back to where they began, so 60 rounds make 240 and the next
  // knight move 241. Taking that one back must put the knight on h1 again, square (8, 8).
  for (int i = 0; i < 60; ++i) play(pos, history, side, {"h1g3", "e8d8", "g3h1", "d8e8"});
  play(pos, history, side, {"h1g3"});
  EXPECT_EQ(history.historyCount(), 241);
  ASSERT_TRUE(takeBackLastMove(history, pos));
  EXPECT_EQ(pos.board(8, 8), kKnight);
  EXPECT_EQ(history.historyCount(), 240);
}

}  // namespace
}  // namespace qv
