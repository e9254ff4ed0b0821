// Per-square sets for the pawn terms, built once at compile time.
#pragma once

#include <array>
#include <cstdint>

#include "board/board.h"
#include "board/geometry.h"

namespace qv::pawn_masks {

struct Tables {
  // By the pawn's colour (kWhite, kBlack), then its square: the squares where
  // an enemy pawn means the pawn is not passed, as the passed-pawn scan looks
  // at them. For a black pawn on (x, y): (x, y .. 7) and (x +- 1, y + 1 .. 8);
  // for a white one: (x, y .. 2) and (x +- 1, y - 1 .. 1).
  std::array<std::array<std::uint64_t, 64>, 2> passedBlockers{};
};

inline constexpr Tables buildTables() {
  using square_bits::bitOf;
  using square_bits::setOf;
  Tables t{};
  for (int y = 1; y <= 8; ++y) {
    for (int x = 1; x <= 8; ++x) {
      const int bit = bitOf(x, y);
      for (int d = y; d <= 7; ++d) {
        t.passedBlockers[kBlack][bit] |= setOf(bitOf(x, d));
        if (x > 1) t.passedBlockers[kBlack][bit] |= setOf(bitOf(x - 1, d + 1));
        if (x < 8) t.passedBlockers[kBlack][bit] |= setOf(bitOf(x + 1, d + 1));
      }
      for (int d = y; d >= 2; --d) {
        t.passedBlockers[kWhite][bit] |= setOf(bitOf(x, d));
        if (x > 1) t.passedBlockers[kWhite][bit] |= setOf(bitOf(x - 1, d - 1));
        if (x < 8) t.passedBlockers[kWhite][bit] |= setOf(bitOf(x + 1, d - 1));
      }
    }
  }
  return t;
}

inline constexpr Tables kTables = buildTables();

}  // namespace qv::pawn_masks
