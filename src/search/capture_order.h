// The order of the tree's lists from depth 4 on: by material gain, target
// value minus mover value, highest first, equal gains in generation order.
// The gains as ranks (0 the highest), by piece type and by code.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "eval/piece_values.h"

namespace qv {

// The capture order's key, gain = pieceValue(target) - pieceValue(mover), as
// a rank among all the gains there are (0 the highest), by target type 0..6
// and mover type 0..6: equal gains share a rank.
struct GainRanks {
  static constexpr int kCount = 49;  // at most: 7 x 7 pairs
  static_assert(kCount <= 64);
  std::uint8_t rank[7][7] = {};
};

constexpr GainRanks makeGainRanks() {
  // The distinct gains, highest first.
  int gains[GainRanks::kCount] = {};
  int distinct = 0;
  for (int t = 0; t < 7; ++t) {
    for (int m = 0; m < 7; ++m) {
      const int gain = pieceValue[t] - pieceValue[m];
      int j = 0;
      while (j < distinct && gains[j] > gain) ++j;
      if (j < distinct && gains[j] == gain) continue;
      for (int k = distinct; k > j; --k) gains[k] = gains[k - 1];
      gains[j] = gain;
      ++distinct;
    }
  }
  GainRanks r;
  for (int t = 0; t < 7; ++t) {
    for (int m = 0; m < 7; ++m) {
      int j = 0;
      while (gains[j] != pieceValue[t] - pieceValue[m]) ++j;
      r.rank[t][m] = static_cast<std::uint8_t>(j);
    }
  }
  return r;
}

inline constexpr GainRanks kGainRanks = makeGainRanks();

// The same ranks by the codes of the target and the mover, each + 6.
struct CodeRanks {
  std::uint8_t rank[13][13] = {};
};

constexpr CodeRanks makeCodeRanks() {
  CodeRanks r;
  for (int t = -kKing; t <= kKing; ++t) {
    for (int m = -kKing; m <= kKing; ++m) {
      r.rank[t + kKing][m + kKing] = kGainRanks.rank[t < 0 ? -t : t][m < 0 ? -m : m];
    }
  }
  return r;
}

inline constexpr CodeRanks kCodeRanks = makeCodeRanks();

// The rank of a move of the piece `mover` onto a square holding `target`
// (codes).
inline int gainRank(int target, int mover) {
  return kCodeRanks.rank[target + kKing][mover + kKing];
}

}  // namespace qv
