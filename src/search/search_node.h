// A position of the search's own: the board with its king squares, the same
// pieces as bit sets, and their material balance, all made to follow each
// move together.
#pragma once

#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "board/board.h"
#include "board/piece_sets.h"

namespace qv {

struct SearchNode {
  Position pos;
  PieceSets sets;    // the pieces of pos.board
  int material = 0;  // black's piece values less white's (kings included)

  SearchNode() = default;
  SearchNode(const SearchNode&) = default;
  // The search copies nodes at every move: in 16-byte pieces where the
  // processor has them (the string copy a compiler picks for a plain copy of
  // this size costs several times as much).
  SearchNode& operator=(const SearchNode& other) {
#if defined(__SSE2__)
    static_assert(sizeof(SearchNode) % sizeof(__m128i) == 0);
    auto* to = reinterpret_cast<__m128i*>(this);
    const auto* from = reinterpret_cast<const __m128i*>(&other);
    for (std::size_t i = 0; i < sizeof(SearchNode) / sizeof(__m128i); ++i) {
      _mm_storeu_si128(to + i, _mm_loadu_si128(from + i));
    }
#else
    pos = other.pos;
    sets = other.sets;
    material = other.material;
#endif
    return *this;
  }
};

SearchNode searchNodeOf(const Position& pos);

// makeMove on node.pos, with the sets and the material following it.
void makeNodeMove(SearchNode& node, const Move& move);

}  // namespace qv
