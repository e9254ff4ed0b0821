// The pieces of a board as bit sets (bits as in geometry.h), one per
// colour and piece type, for the code that keeps them beside the board and
// updates both as moves are made.
#pragma once

#include <array>
#include <cstdint>

#include "board/board.h"

namespace qv {

struct PieceSets {
  // By colour (kWhite, kBlack), then piece type 1..6; entry 0 holds every
  // piece of the colour. Codes beyond the six types are in no set.
  std::array<std::array<std::uint64_t, 7>, 2> of{};

  std::uint64_t occupied() const { return of[kWhite][0] | of[kBlack][0]; }
  std::uint64_t pieces(int side, int type) const { return of[side][type]; }

  // The square `bit` held `before` and now holds `after` (piece codes).
  void change(int bit, int before, int after) {
    const std::uint64_t square = std::uint64_t{1} << bit;
    if (before != 0 && before >= -kKing && before <= kKing) {
      auto& side = of[before > 0 ? kWhite : kBlack];
      side[0] &= ~square;
      side[before > 0 ? before : -before] &= ~square;
    }
    if (after != 0 && after >= -kKing && after <= kKing) {
      auto& side = of[after > 0 ? kWhite : kBlack];
      side[0] |= square;
      side[after > 0 ? after : -after] |= square;
    }
  }

  bool operator==(const PieceSets&) const = default;
};

// The sets of the 64 squares of `board`.
PieceSets pieceSetsOf(const Board& board);

}  // namespace qv
