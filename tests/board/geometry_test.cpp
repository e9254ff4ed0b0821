// The geometry: the ray tables' directions and step counts, and the bit-set
// tables against a walk of the squares (each ray's reach, the line reach of a
// slider on any occupancy, the lines between two squares, and the squares a
// pawn attack comes from).
#include "board/geometry.h"

#include <gtest/gtest.h>

#include <random>

namespace qv {
namespace {

int rayLength(const RayTables& r, int type, int d) {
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
  for (int d = 1; d <= 8; ++d) {
    EXPECT_EQ(r.dirX[kAttackProbe][d + 8][1], r.dirX[kKnight][d][1]);
    EXPECT_EQ(r.dirY[kAttackProbe][d + 8][1], r.dirY[kKnight][d][1]);
  }
}

using namespace square_bits;

// The reach along direction d by walking the squares.
std::uint64_t walkedReach(int from, int d, std::uint64_t occupied) {
  std::uint64_t reached = 0;
  int x = xOf(from) + board_cells::kLineDx[d];
  int y = yOf(from) + board_cells::kLineDy[d];
  while (board_cells::onBoard(x, y)) {
    reached |= setOf(bitOf(x, y));
    if ((occupied >> bitOf(x, y)) & 1u) break;
    x += board_cells::kLineDx[d];
    y += board_cells::kLineDy[d];
  }
  return reached;
}

TEST(SquareBits, SlidersReachWhatAWalkOfTheSquaresReaches) {
  std::mt19937_64 random(2024);
  for (int round = 0; round < 2000; ++round) {
    // Sparse and dense boards.
    std::uint64_t occupied = random();
    if (round % 2 == 0) occupied &= random() & random();
    for (int from = 0; from < 64; ++from) {
      std::uint64_t diagonal = 0;
      std::uint64_t orthogonal = 0;
      for (int d = 0; d < 8; ++d) {
        const std::uint64_t walked = walkedReach(from, d, occupied);
        ASSERT_EQ(reach(from, d, occupied), walked) << from << " " << d;
        (d < 4 ? diagonal : orthogonal) |= walked;
      }
      ASSERT_EQ(diagonalReach(from, occupied), diagonal) << from << " " << occupied;
      ASSERT_EQ(orthogonalReach(from, occupied), orthogonal) << from << " " << occupied;
      // With the slider's own square occupied or not.
      ASSERT_EQ(diagonalReach(from, occupied | setOf(from)), diagonal);
      ASSERT_EQ(orthogonalReach(from, occupied & ~setOf(from)), orthogonal);
    }
  }
}

TEST(SquareBits, BetweenIsTheRayUpToTheOtherSquare) {
  for (int from = 0; from < 64; ++from) {
    for (int d = 0; d < 8; ++d) {
      std::uint64_t passed = 0;
      for (std::uint64_t ray = kTables.ray[from][d]; ray != 0;) {
        const int to = nearest(ray, d);
        ray &= ~setOf(to);
        EXPECT_EQ(between(from, to), passed) << from << " " << to;
        EXPECT_EQ(kTables.lineDirection[from][to], d);
        passed |= setOf(to);
      }
    }
  }
}

TEST(SquareBits, PawnAttackersLeaveOutTheEnemysBackRank) {
  // A white king on e7 (5, 2): black pawns would stand on rank 8; none looked at.
  EXPECT_EQ(kTables.pawnAttackers[kWhite][bitOf(5, 2)], 0u);
  EXPECT_EQ(kTables.pawnAttackers[kWhite][bitOf(5, 8)], setOf(bitOf(4, 7)) | setOf(bitOf(6, 7)));
  EXPECT_EQ(kTables.pawnAttackers[kWhite][bitOf(1, 5)], setOf(bitOf(2, 4)));
  // A black king on d2 (4, 7): white pawns would stand on rank 1.
  EXPECT_EQ(kTables.pawnAttackers[kBlack][bitOf(4, 7)], 0u);
  EXPECT_EQ(kTables.pawnAttackers[kBlack][bitOf(8, 1)], setOf(bitOf(7, 2)));
}

}  // namespace
}  // namespace qv
