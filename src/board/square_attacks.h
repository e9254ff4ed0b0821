// The attack test of the board rules on one square: whether the enemy of a
// side attacks it, as that side's king test pointed at the square answers it
// (a bishop or queen first on a diagonal, a rook or queen first on a rank or
// file, the enemy king next to it, a knight a jump away, a pawn one row
// toward the enemy but never on the enemy's own back rank). Written for the
// two forms a position comes in: the board's cells (the generators and the
// king tests) and the piece sets of a search node.
#pragma once

#include <bit>
#include <cstdint>

#include "board/board.h"
#include "board/geometry.h"
#include "board/piece_sets.h"

namespace qv::detail {

// The piece codes of the side attacking the king of `Side`.
template <int Side>
struct Enemy {
  static constexpr int sign = Side == kWhite ? -1 : 1;
  static constexpr std::int16_t pawn = sign * kPawn;
  static constexpr std::int16_t knight = sign * kKnight;
  static constexpr std::int16_t bishop = sign * kBishop;
  static constexpr std::int16_t rook = sign * kRook;
  static constexpr std::int16_t queen = sign * kQueen;
  static constexpr std::int16_t king = sign * kKing;
};

// The cells from which an enemy pawn attacks (x, y), as the king tests
// examine them: one row toward the enemy, and never the enemy's own back
// rank (y = 1 for black pawns, y = 8 for white ones). Writes up to two cells.
template <int Side>
inline int pawnAttackCells(int x, int y, int cells[2]) {
  int n = 0;
  if constexpr (Side == kWhite) {
    if (y - 1 > 1) {
      if (x - 1 > 0) cells[n++] = board_cells::cellOf(x - 1, y - 1);
      if (x + 1 < 9) cells[n++] = board_cells::cellOf(x + 1, y - 1);
    }
  } else {
    if (y + 1 < 8) {
      if (x - 1 > 0) cells[n++] = board_cells::cellOf(x - 1, y + 1);
      if (x + 1 < 9) cells[n++] = board_cells::cellOf(x + 1, y + 1);
    }
  }
  return n;
}

// Whether the enemy of `Side` attacks the on-board square (x, y) on the board
// `c` (Board::cells), whatever stands on it: a bishop or queen first on a
// diagonal, a rook or queen first on a rank or file, the enemy king next to
// it, a knight a jump away, or a pawn on one of pawnAttackCells.
template <int Side>
inline bool squareAttacked(const std::int16_t* c, int x, int y) {
  using E = Enemy<Side>;
  const int cell = board_cells::cellOf(x, y);
  const board_cells::Tables& t = board_cells::kTables;

  const board_cells::Jumps& knight = t.knight[static_cast<unsigned>(cell)];
  for (int i = 0; i < knight.count; ++i) {
    if (c[knight.cells[static_cast<unsigned>(i)]] == E::knight) return true;
  }
  int pawnCells[2];
  const int pawns = pawnAttackCells<Side>(x, y, pawnCells);
  for (int i = 0; i < pawns; ++i) {
    if (c[pawnCells[i]] == E::pawn) return true;
  }

  const auto& lines = t.lines[static_cast<unsigned>(cell)];
  for (int d = 0; d < 8; ++d) {
    const board_cells::Ray& ray = lines[static_cast<unsigned>(d)];
    if (ray.length == 0) continue;
    const std::int16_t slider = d < board_cells::kFirstOrthogonal ? E::bishop : E::rook;
    // The first step: the enemy king counts there too.
    std::int16_t p = c[ray.cells[0]];
    if (p == 0) {
      int s = 1;
      while (s < ray.length && (p = c[ray.cells[static_cast<unsigned>(s)]]) == 0) ++s;
      if (p == slider || p == E::queen) return true;
    } else if (p == slider || p == E::queen || p == E::king) {
      return true;
    }
  }
  return false;
}

// The same test on the piece sets: `occupied` holds the squares that block
// lines; pieces on `excluded` do not attack (a piece taken off the board for
// the test).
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
  // The sliders on a line through the square: one attacks when nothing
  // stands between.
  std::uint64_t snipers =
      (kTables.diagonals[bit] & diagonal) | (kTables.orthogonals[bit] & orthogonal);
  while (snipers != 0) {
    if ((square_bits::between(bit, std::countr_zero(snipers)) & occupied) == 0) return true;
    snipers &= snipers - 1;
  }
  return false;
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
