// A position of the search's own: the board with its king squares, the same
// pieces as bit sets, and their material balance, all made to follow each
// move together.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "board/board.h"
#include "board/generated_moves.h"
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

// What a move made on a node changed, so that it can be taken back: for the
// usual move (no special code, a piece onto an empty square or an enemy
// piece) its squares, its two codes and the values it overwrites; for any
// other move the whole node before it.
struct NodeUndo {
  bool whole = false;
  std::uint8_t from = 0;  // cells of the board
  std::uint8_t to = 0;
  std::int16_t mover = 0;
  std::int16_t taken = 0;
  std::array<std::int16_t, 8> stateCells{};  // cells 1..8 of the state row
  std::array<std::int16_t, 4> kingSquares{};
  int material = 0;
  SearchNode before;  // for the other moves
};

// The same move made on the node, with what it changed kept in `undo`; the
// capture's form names the codes on its squares as the capture list found
// them on this node.
void makeNodeMove(SearchNode& node, const Move& move, NodeUndo& undo);
void makeNodeMove(SearchNode& node, const Capture& capture, NodeUndo& undo);

// Takes back the move `undo` was filled by, the last made on the node.
void unmakeNodeMove(SearchNode& node, const NodeUndo& undo);

}  // namespace qv
