// Small arithmetic shared by the evaluation terms.
#pragma once

namespace qv {

// The centre value of a file or row: 4.5 - |4.5 - v|, that is 1, 2, 3, 4, 4,
// 3, 2, 1 for v = 1..8 (0 for the border cells 0 and 9).
inline constexpr int centreValue(int v) {
  return v <= 4 ? v : 9 - v;
}

// score + halves / 2 rounded to the nearest whole number, halves to the even
// neighbour (so 10 + 7/2 gives 14 and 11 + 7/2 gives 14).
inline constexpr int addHalvesRoundedToEven(int score, int halves) {
  const int twice = 2 * score + halves;
  if (twice % 2 == 0) return twice / 2;
  const int below = (twice - 1) / 2;
  return below % 2 == 0 ? below : below + 1;
}

// True when (tx, ty) is the square (kx, ky) or one of its eight neighbours.
inline constexpr bool inKingZone(int tx, int ty, int kx, int ky) {
  const int dx = kx - tx;
  const int dy = ky - ty;
  return dx < 2 && dx > -2 && dy < 2 && dy > -2;
}

inline constexpr int absolute(int v) {
  return v < 0 ? -v : v;
}

}  // namespace qv
