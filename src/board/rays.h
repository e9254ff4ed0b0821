// Ray tables: for each piece type, direction and step, the displacement of
// the square reached. A (0, 0) entry ends a ray.
#pragma once

#include <cstdint>

namespace qv {

struct RayTables {
  // Indexed (piece type 0..7, direction 0..16, step 0..8).
  std::int16_t dirX[8][17][9]{};
  std::int16_t dirY[8][17][9]{};
};

// Fills the tables: knight jumps (directions 1..8, clockwise from one file
// toward a and two ranks up), bishop and rook slides (1..4 each), the queen
// (bishop's 1..4, rook's as 5..8), the king (the queen's at step 1) and the
// attack probe (queen's 1..8 with every step, knight's as 9..16).
void initRayTables(RayTables& rays);

// The tables, filled once on first use and never changed afterwards.
const RayTables& rayTables();

}  // namespace qv
