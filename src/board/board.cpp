/*
 * Builds the starting position from one back-rank table, negated for black.
 */
#include "board/board.h"

namespace qv {

Board startBoard() {
  Board b;
  // Index 0 is padding, so x indexes directly: backRank[5] is 6, the king.
  static constexpr std::int16_t backRank[9] = {0, 4, 2, 3, 5, 6, 3, 2, 4};
  for (int x = 1; x <= 8; ++x) {
    b(x, 1) = static_cast<std::int16_t>(-backRank[x]);
    b(x, 2) = -kPawn;
    b(x, 7) = kPawn;
    b(x, 8) = backRank[x];
  }
  for (int cell = state::whiteKingSideCastle; cell <= state::blackQueenSideCastle; ++cell) {
    b.stateCell(cell) = 1;
  }
  return b;
}

}  // namespace qv
