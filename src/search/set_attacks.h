// The attack test of the board rules on the piece sets: whether the enemy
// of `Side` attacks a square, as Side's king test pointed at that square
// answers it (a pawn on the enemy's own back rank is never looked at).
#pragma once

#include <bit>
#include <cstdint>

#include "board/piece_sets.h"
#include "board/square_bits.h"

namespace qv {

// `occupied` holds the squares that block lines; pieces on `excluded` do not
// attack (a piece taken off the board for the test).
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

inline bool attackedOn(const PieceSets& sets, std::uint64_t occupied, int side, int bit,
                       std::uint64_t excluded = 0) {
  return side == kWhite ? attackedOn<kWhite>(sets, occupied, bit, excluded)
                        : attackedOn<kBlack>(sets, occupied, bit, excluded);
}

}  // namespace qv
