/*
 * Checks the ray tables, which give an offset from the starting square for a piece type, direction
 * and step, and then the state row and border of the start board. Steps count from 1 and a (0, 0)
 * offset ends a ray, so a stray or missing entry would change how far a piece reaches.
 */
#include <gtest/gtest.h>

#include "board/board.h"
#include "board/geometry.h"

namespace qv {
namespace {

int rayLength(const RayTables& r, int type, int d) {
  // Counts to the first (0, 0) step: a king ray has step 1 and nothing at step 2, giving 1.
  int s = 1;
  while (s <= 8 && (r.dirX[type][d][s] != 0 || r.dirY[type][d][s] != 0)) ++s;
  return s - 1;
}

TEST(RayTables, EveryTypeHasItsDirectionsAndStepCounts) {
  const RayTables& r = rayTables();
  struct Case {
    int type, directions, steps;
  };
  for (const Case c : {Case{kKnight, 8, 1}, Case{kBishop, 4, 8}, Case{kRook, 4, 8},
                       Case{kQueen, 8, 8}, Case{kKing, 8, 1}}) {
    for (int d = 1; d <= 16; ++d) {
      EXPECT_EQ(rayLength(r, c.type, d), d <= c.directions ? c.steps : 0)
          << "type " << c.type << " direction " << d;
    }
  }
  // Probe directions 1 to 8 slide, and 9 to 16 are knight jumps of one step.
  for (int d = 1; d <= 16; ++d) EXPECT_EQ(rayLength(r, kAttackProbe, d), d <= 8 ? 8 : 1);
  for (int type : {0, 1}) {
    for (int d = 0; d <= 16; ++d) EXPECT_EQ(rayLength(r, type, d), 0);
  }
  for (int t = 0; t <= 7; ++t) {
    for (int d = 0; d <= 16; ++d) {
      EXPECT_EQ(r.dirX[t][d][0], 0);
      EXPECT_EQ(r.dirY[t][0][0], 0);
    }
  }
}

TEST(RayTables, DirectionsPointWhereTheMovesGo) {
  const RayTables& r = rayTables();
  struct Case {
    int type, d, s, dx, dy;
  };
  for (const Case c :
       {Case{kKnight, 1, 1, -1, -2}, Case{kKnight, 4, 1, 2, 1}, Case{kKnight, 8, 1, -2, -1},
        Case{kBishop, 1, 3, -3, -3},                          // toward a8
        Case{kBishop, 3, 2, 2, 2}, Case{kRook, 1, 5, 0, -5},  // toward rank 8
        Case{kRook, 4, 1, -1, 0}, Case{kQueen, 5, 2, 0, -2}, Case{kQueen, 2, 4, 4, -4},
        Case{kKing, 8, 1, -1, 0}, Case{kKing, 5, 1, 0, -1}, Case{kAttackProbe, 7, 8, 0, 8},
        Case{kAttackProbe, 9, 1, -1, -2}, Case{kAttackProbe, 16, 1, -2, -1}}) {
    EXPECT_EQ(r.dirX[c.type][c.d][c.s], c.dx) << c.type << "/" << c.d << "/" << c.s;
    EXPECT_EQ(r.dirY[c.type][c.d][c.s], c.dy) << c.type << "/" << c.d << "/" << c.s;
  }
  // Knight direction d must reappear as probe direction d + 8, so 1 maps to 9 and 8 to 16.
  for (int d = 1; d <= 8; ++d) {
    EXPECT_EQ(r.dirX[kAttackProbe][d + 8][1], r.dirX[kKnight][d][1]);
    EXPECT_EQ(r.dirY[kAttackProbe][d + 8][1], r.dirY[kKnight][d][1]);
  }
}

TEST(StartBoard, StateRowAllowsEveryCastleAndHasNoLastMove) {
  const Board b = startBoard();
  for (int cell = 1; cell <= 4; ++cell) EXPECT_EQ(b.stateCell(cell), 1);
  // Zeros here name no square on the board, so they cannot pass for a double step.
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
