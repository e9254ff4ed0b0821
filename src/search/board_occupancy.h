// Which squares hold a white or a black piece, as 64-bit sets: bit
// (y - 1) * 8 + (x - 1) for the square (x, y), so the generators' scan order
// (rank 8 to rank 1, file a to h) is the order of the bits.
#pragma once

#include <cstdint>

#include "board/board.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace qv {

struct Occupancy {
  std::uint64_t white = 0;
  std::uint64_t black = 0;
};

inline Occupancy occupancyOf(const Board& board) {
  Occupancy occ;
  const std::int16_t* cells = board.cells.data();
  for (int y = 1; y <= 8; ++y) {
    const std::int16_t* row = cells + y * 10 + 1;
#if defined(__SSE2__)
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row));
    const __m128i zero = _mm_setzero_si128();
    const __m128i flags = _mm_packs_epi16(_mm_cmpgt_epi16(v, zero), _mm_cmpgt_epi16(zero, v));
    const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(flags));
    occ.white |= static_cast<std::uint64_t>(mask & 0xffu) << ((y - 1) * 8);
    occ.black |= static_cast<std::uint64_t>(mask >> 8) << ((y - 1) * 8);
#else
    for (int x = 0; x < 8; ++x) {
      if (row[x] > 0) occ.white |= std::uint64_t{1} << ((y - 1) * 8 + x);
      if (row[x] < 0) occ.black |= std::uint64_t{1} << ((y - 1) * 8 + x);
    }
#endif
  }
  return occ;
}

}  // namespace qv
