/*
 * Checks that the start board has its castling cells at 1, its last-move cells at 0, and zeros in
 * row 0 and columns 0 and 9.
 */
#include <gtest/gtest.h>

#include "board/board.h"

namespace qv {
namespace {

TEST(StartBoard, StateRowAllowsEveryCastleAndHasNoLastMove) {
  const Board b = startBoard();
  for (int cell = 1; cell <= 4; ++cell) EXPECT_EQ(b.stateCell(cell), 1);
  for (int cell = 5; cell <= 8; ++cell) EXPECT_EQ(b.stateCell(cell), 0);
  EXPECT_EQ(b(5, 8), kKing);
  EXPECT_EQ(b(4, 1), -kQueen);
  for (int i = 0; i <= 9; ++i) {
    EXPECT_EQ(b(i, 0), 0);
    EXPECT_EQ(b(0, i), 0);
    EXPECT_EQ(b(9, i), 0);
  }
}

}  // namespace
}  // namespace qv
