// The attack test of the board rules on one square: whether the enemy of a
// side attacks it, as that side's king test pointed at the square answers it.
// Written once on the piece sets; a board without sets beside it has them
// read off its cells (cell_sets.h).
#pragma once

#include <bit>
#include <cstdint>

#include "board/board.h"
#include "board/cell_sets.h"
#include "board/geometry.h"
#include "board/piece_sets.h"

namespace qv::detail {

// The attack rule, written once on the piece sets: a knight a jump away, a
// pawn on one of the squares from which it attacks (pawnAttackers: one row
// toward the enemy, never the enemy's own back rank), the enemy king next to
// it, or a slider of a line through it (bishop or queen on a diagonal, rook or
// queen on a rank or file) with nothing between. `occupied` holds the
// squares that block lines; pieces on `excluded` do not attack (a piece taken
// off the board for the test). Only the enemy's sets of `sets` are read.
template <int Side>
inline bool attackedOn(const PieceSets& sets, std::uint64_t occupied, int bit,
                       std::uint64_t excluded = 0) {
  using square_bits::kTables;
  const auto& enemy = sets.of[1 - Side];
  const std::uint64_t keep = ~excluded;
  if ((kTables.knight[bit] & enemy[kKnight] & keep) != 0) return true;
  if ((kTables.pawnAttackers[Side][bit] & enemy[kPawn] & keep) != 0) return true;
  if ((kTables.king[bit] & enemy[kKing] & keep) != 0) return true;
  const std::uint64_t diagonal = (enemy[kBishop] | enemy[kQueen]) & keep;
  const std::uint64_t orthogonal = (enemy[kRook] | enemy[kQueen]) & keep;
  std::uint64_t snipers =
      (kTables.diagonals[bit] & diagonal) | (kTables.orthogonals[bit] & orthogonal);
  for (; snipers != 0; snipers &= snipers - 1) {
    if ((square_bits::between(bit, std::countr_zero(snipers)) & occupied) == 0) return true;
  }
  return false;
}

// The same test on the board's cells `c` (Board::cells) for the on-board
// square (x, y), whatever stands on it: the sets are read off the cells.
template <int Side>
inline bool squareAttacked(const std::int16_t* c, int x, int y) {
  const PieceSets sets = attackSetsOf<Side>(c);
  return attackedOn<Side>(sets, sets.occupied(), square_bits::bitOf(x, y));
}

}  // namespace qv::detail

namespace qv {

using detail::attackedOn;

inline bool attackedOn(const PieceSets& sets, std::uint64_t occupied, int side, int bit,
                       std::uint64_t excluded = 0) {
  return side == kWhite ? attackedOn<kWhite>(sets, occupied, bit, excluded)
                        : attackedOn<kBlack>(sets, occupied, bit, excluded);
}

}  // namespace qv
