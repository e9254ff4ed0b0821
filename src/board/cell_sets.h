// The board's cells read as sets of squares (bits as in geometry.h): the
// pieces of a colour, the squares of one code, and the sets the attack test
// and the look from the king take, made from the cells where no piece sets
// are kept beside the board.
#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "board/board.h"
#include "board/geometry.h"
#include "board/piece_sets.h"

namespace qv {

// The squares holding pieces of `Side` (code > 0 for white, < 0 for black),
// as bits (y - 1) * 8 + (x - 1).
template <int Side>
inline std::uint64_t pieceMask(const std::int16_t* c) {
  std::uint64_t mask = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  for (int y = 1; y <= 8; y += 2) {
    const __m128i upper =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + board_cells::cellOf(1, y)));
    const __m128i lower =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + board_cells::cellOf(1, y + 1)));
    const __m128i a = Side == kWhite ? _mm_cmpgt_epi16(upper, zero) : _mm_cmpgt_epi16(zero, upper);
    const __m128i b = Side == kWhite ? _mm_cmpgt_epi16(lower, zero) : _mm_cmpgt_epi16(zero, lower);
    const auto bits = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(a, b)));
    mask |= std::uint64_t{bits} << square_bits::bitOf(1, y);
  }
#else
  for (int y = 1; y <= 8; ++y) {
    for (int x = 1; x <= 8; ++x) {
      const int p = c[board_cells::cellOf(x, y)];
      if (Side == kWhite ? p > 0 : p < 0) mask |= square_bits::setOf(square_bits::bitOf(x, y));
    }
  }
#endif
  return mask;
}

// The squares holding `code`, as bits.
inline std::uint64_t codeMask(const std::int16_t* c, std::int16_t code) {
  std::uint64_t mask = 0;
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi16(code);
  for (int y = 1; y <= 8; y += 2) {
    const __m128i upper =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + board_cells::cellOf(1, y)));
    const __m128i lower =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(c + board_cells::cellOf(1, y + 1)));
    const __m128i both =
        _mm_packs_epi16(_mm_cmpeq_epi16(upper, wanted), _mm_cmpeq_epi16(lower, wanted));
    mask |= std::uint64_t{static_cast<std::uint32_t>(_mm_movemask_epi8(both))}
            << square_bits::bitOf(1, y);
  }
#else
  for (int y = 1; y <= 8; ++y) {
    for (int x = 1; x <= 8; ++x) {
      if (c[board_cells::cellOf(x, y)] == code)
        mask |= square_bits::setOf(square_bits::bitOf(x, y));
    }
  }
#endif
  return mask;
}

// The sets the attack test of `Side`'s king reads, made from the cells c:
// every piece of each colour (any non-zero code, as blocking the lines), and
// the enemy's pieces by type. The side's own types are left empty.
template <int Side>
inline PieceSets attackSetsOf(const std::int16_t* c) {
  PieceSets sets;
  constexpr int enemySign = Side == kWhite ? -1 : 1;
#if defined(__SSE2__)
  sets.of[Side][0] = pieceMask<Side>(c);
  sets.of[1 - Side][0] = pieceMask<1 - Side>(c);
  for (int type = kPawn; type <= kKing; ++type) {
    sets.of[1 - Side][static_cast<unsigned>(type)] =
        codeMask(c, static_cast<std::int16_t>(enemySign * type));
  }
#else
  // One pass over the squares.
  for (int bit = 0; bit < 64; ++bit) {
    const int p = c[square_bits::cellOfBit(bit)];
    if (p == 0) continue;
    const int side = p > 0 ? kWhite : kBlack;
    sets.of[static_cast<unsigned>(side)][0] |= square_bits::setOf(bit);
    const int type = p * enemySign;
    if (type >= kPawn && type <= kKing) {
      sets.of[1 - Side][static_cast<unsigned>(type)] |= square_bits::setOf(bit);
    }
  }
#endif
  return sets;
}

}  // namespace qv
