// The attack test of the board rules on the piece sets: whether the enemy
// of `Side` attacks a square, as Side's king test pointed at that square
// answers it (a pawn on the enemy's own back rank is never looked at).
#pragma once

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
  if ((kTables.lines[bit] & (diagonal | orthogonal)) == 0) return false;
  const auto& rays = kTables.ray[bit];
  for (int d = 0; d < 4; ++d) {
    if ((rays[d] & diagonal) == 0) continue;
    const int first = square_bits::nearest(rays[d] & occupied, d);
    if (((diagonal >> first) & 1u) != 0) return true;
  }
  for (int d = 4; d < 8; ++d) {
    if ((rays[d] & orthogonal) == 0) continue;
    const int first = square_bits::nearest(rays[d] & occupied, d);
    if (((orthogonal >> first) & 1u) != 0) return true;
  }
  return false;
}

inline bool attackedOn(const PieceSets& sets, std::uint64_t occupied, int side, int bit,
                       std::uint64_t excluded = 0) {
  return side == kWhite ? attackedOn<kWhite>(sets, occupied, bit, excluded)
                        : attackedOn<kBlack>(sets, occupied, bit, excluded);
}

}  // namespace qv
