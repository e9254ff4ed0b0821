/*
 * Fills the displacement tables in dependency order: knight, bishop and rook from constants, the
 * queen from bishop and rook, then the king and the attack probe from those. rayTables wraps this
 * in a single shared instance. The entries hold displacements only and know nothing of the board's
 * edge.
 */
#include "board/rays.h"

#include "board/board.h"

namespace qv {

void initRayTables(RayTables& rays) {
  // Zeroing first matters because entries not written below must stay (0, 0), the mark that ends a
  // ray.
  rays = RayTables{};
  // Knight jumps, direction by direction.
  static constexpr int knightX[9] = {0, -1, 1, 2, 2, 1, -1, -2, -2};
  // Negative y leads toward rank 8, since rows count down from it; direction 1 is (-1, -2), from
  // e4 to d6.
  static constexpr int knightY[9] = {0, -2, -2, -1, 1, 2, 2, 1, -1};
  for (int d = 1; d <= 8; ++d) {
    rays.dirX[kKnight][d][1] = static_cast<std::int16_t>(knightX[d]);
    rays.dirY[kKnight][d][1] = static_cast<std::int16_t>(knightY[d]);
  }
  // Bishop: toward a8, h8, h1, a1. Rook: toward rank 8, the h-file, rank 1, the a-file.
  static constexpr int bishopX[5] = {0, -1, 1, 1, -1};
  static constexpr int bishopY[5] = {0, -1, -1, 1, 1};
  static constexpr int rookX[5] = {0, 0, 1, 0, -1};
  static constexpr int rookY[5] = {0, -1, 0, 1, 0};
  for (int s = 1; s <= 8; ++s) {
    for (int d = 1; d <= 4; ++d) {
      rays.dirX[kBishop][d][s] = static_cast<std::int16_t>(bishopX[d] * s);
      rays.dirY[kBishop][d][s] = static_cast<std::int16_t>(bishopY[d] * s);
    }
  }
  for (int s = 1; s <= 8; ++s) {
    for (int d = 1; d <= 4; ++d) {
      rays.dirX[kRook][d][s] = static_cast<std::int16_t>(rookX[d] * s);
      rays.dirY[kRook][d][s] = static_cast<std::int16_t>(rookY[d] * s);
    }
  }
  for (int d = 1; d <= 4; ++d) {
    for (int s = 1; s <= 8; ++s) {
      rays.dirX[kQueen][d][s] = rays.dirX[kBishop][d][s];
      rays.dirY[kQueen][d][s] = rays.dirY[kBishop][d][s];
    }
  }
  // Rook direction d lands at d + 4, so rook direction 1, toward rank 8, becomes queen direction
  // 5.
  for (int d = 1; d <= 4; ++d) {
    for (int s = 1; s <= 8; ++s) {
      rays.dirX[kQueen][d + 4][s] = rays.dirX[kRook][d][s];
      rays.dirY[kQueen][d + 4][s] = rays.dirY[kRook][d][s];
    }
  }
  // Only step 1 is set; step 2 stays (0, 0), which stops the king after one square.
  for (int d = 1; d <= 8; ++d) {
    rays.dirX[kKing][d][1] = rays.dirX[kQueen][d][1];
    rays.dirY[kKing][d][1] = rays.dirY[kQueen][d][1];
  }
  for (int d = 1; d <= 8; ++d) {
    for (int s = 1; s <= 8; ++s) {
      rays.dirX[kAttackProbe][d][s] = rays.dirX[kQueen][d][s];
      rays.dirY[kAttackProbe][d][s] = rays.dirY[kQueen][d][s];
    }
  }
  for (int d = 1; d <= 8; ++d) {
    rays.dirX[kAttackProbe][d + 8][1] = rays.dirX[kKnight][d][1];
    rays.dirY[kAttackProbe][d + 8][1] = rays.dirY[kKnight][d][1];
  }
}

const RayTables& rayTables() {
  // A function-local static is initialised once, even when several threads make the first call
  // together.
  static const RayTables tables = [] {
    RayTables t;
    initRayTables(t);
    return t;
  }();
  return tables;
}

}  // namespace qv
