// A position of the search's own: the board with its king squares, the same
// pieces as bit sets, and their material balance, all made to follow each
// move together.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "board/board.h"
#include "board/generated_moves.h"
#include "board/geometry.h"
#include "board/piece_sets.h"
#include "eval/piece_values.h"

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
#pragma GCC unroll 32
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
// piece) and a capture list's promotion of a pawn its squares, its codes and
// the values it overwrites; for any other move the whole node before it.
struct NodeUndo {
  bool whole = false;
  std::uint8_t from = 0;  // squares as bits (geometry.h)
  std::uint8_t to = 0;
  std::int16_t mover = 0;
  std::int16_t taken = 0;
  std::int16_t placed = 0;  // the code the move left on `to`: the mover's, or its promotion's
  std::array<std::int16_t, 8> stateCells{};  // cells 1..8 of the state row
  std::array<std::int16_t, 4> kingSquares{};
  int material = 0;
  SearchNode before;  // for the other moves
};

// The same move made on the node, with what it changed kept in `undo`; the
// capture's form names the codes on its squares as the capture list found
// them on this node.
inline void makeNodeMove(SearchNode& node, const Move& move, NodeUndo& undo);
inline void makeNodeMove(SearchNode& node, const Capture& capture, NodeUndo& undo);

// Takes back the move `undo` was filled by, the last made on the node.
inline void unmakeNodeMove(SearchNode& node, const NodeUndo& undo);

namespace node_moves {

// A piece's value from black's point of view, by code + 6.
inline constexpr std::array<int, 13> kBlackView = [] {
  std::array<int, 13> values{};
  for (int code = -kKing; code <= kKing; ++code) {
    const int value = pieceValue[static_cast<unsigned>(code < 0 ? -code : code)];
    values[static_cast<unsigned>(code + kKing)] = code < 0 ? value : -value;
  }
  return values;
}();

// The castling cell of the state row that each corner square (a bit) gives
// the right of, 0 for the other squares.
inline constexpr std::array<std::uint8_t, 64> kCornerCell = [] {
  std::array<std::uint8_t, 64> cells{};
  cells[square_bits::bitOf(1, 8)] = state::whiteQueenSideCastle;
  cells[square_bits::bitOf(8, 8)] = state::whiteKingSideCastle;
  cells[square_bits::bitOf(1, 1)] = state::blackQueenSideCastle;
  cells[square_bits::bitOf(8, 1)] = state::blackKingSideCastle;
  return cells;
}();

inline constexpr int kStateRow = board_cells::cellOf(0, state::kRow);

// Writes the file and row of a square (a bit) into two 16-bit fields.
inline void putSquare(std::int16_t* xy, int bit) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(xy, &square_bits::kTables.xy[static_cast<unsigned>(bit)], 4);
  } else {
    xy[0] = static_cast<std::int16_t>(square_bits::xOf(bit));
    xy[1] = static_cast<std::int16_t>(square_bits::yOf(bit));
  }
}

static_assert(offsetof(Position, whiteKingY) == offsetof(Position, whiteKingX) + 2 &&
                  offsetof(Position, blackKingX) == offsetof(Position, whiteKingX) + 4 &&
                  offsetof(Position, blackKingY) == offsetof(Position, whiteKingX) + 6,
              "the king squares are kept and put back as one block");

// Keeps in `undo` what the usual move from `from` onto `to` overwrites.
inline void keepForUndo(const SearchNode& node, int from, int to, int m, int taken,
                        NodeUndo& undo) {
  undo.whole = false;
  undo.from = static_cast<std::uint8_t>(from);
  undo.to = static_cast<std::uint8_t>(to);
  undo.mover = static_cast<std::int16_t>(m);
  undo.taken = static_cast<std::int16_t>(taken);
  undo.placed = static_cast<std::int16_t>(m);
  std::memcpy(undo.stateCells.data(), node.pos.board.cells.data() + kStateRow + 1,
              sizeof(undo.stateCells));
  std::memcpy(undo.kingSquares.data(), &node.pos.whiteKingX, sizeof(undo.kingSquares));
  undo.material = node.material;
}

// makeMoveWith's steps for the usual move, written straight: the piece `m`
// from the square `from` onto `to` (bits), which held `taken`.
inline void makeUsualMove(SearchNode& node, int from, int to, int m, int taken) {
  std::int16_t* cells = node.pos.board.cells.data();
  cells[square_bits::cellOfBit(to)] = static_cast<std::int16_t>(m);
  cells[square_bits::cellOfBit(from)] = 0;
  const std::uint64_t toSquare = square_bits::setOf(to);
  const std::uint64_t squares = square_bits::setOf(from) | toSquare;
  const bool white = m > 0;
  const int type = white ? m : -m;
  auto& mine = node.sets.of[white ? kWhite : kBlack];
  mine[0] ^= squares;
  mine[static_cast<unsigned>(type)] ^= squares;
  std::int16_t* stateRow = cells + kStateRow;
  static_assert(state::lastFromY == state::lastFromX + 1 && state::lastToY == state::lastToX + 1);
  putSquare(stateRow + state::lastFromX, from);
  putSquare(stateRow + state::lastToX, to);
  if (type == kKing) {
    Position& pos = node.pos;
    putSquare(white ? &pos.whiteKingX : &pos.blackKingX, to);
    stateRow[white ? state::whiteKingSideCastle : state::blackKingSideCastle] = 0;
    stateRow[white ? state::whiteQueenSideCastle : state::blackQueenSideCastle] = 0;
  } else if (type == kRook) {
    // A rook leaving its own colour's corner.
    const int corner = kCornerCell[static_cast<unsigned>(from)];
    if (corner != 0 && (square_bits::yOf(from) == 8) == white) stateRow[corner] = 0;
  }
  if (taken != 0) {
    auto& theirs = node.sets.of[white ? kBlack : kWhite];
    theirs[0] ^= toSquare;
    theirs[static_cast<unsigned>(taken > 0 ? taken : -taken)] ^= toSquare;
    node.material -= kBlackView[static_cast<unsigned>(taken + kKing)];
    // A capture on a corner takes the rook that gave that corner's right.
    const int corner = kCornerCell[static_cast<unsigned>(to)];
    if (corner != 0 && stateRow[corner] == 1) stateRow[corner] = 0;
  }
}

// Whether the usual move's steps make `move` of the piece `m` onto `taken`:
// no special code, a piece moving onto an empty square or an enemy piece.
inline bool isUsualMove(const Move& move, int m, int taken) {
  const int type = m < 0 ? -m : m;
  const int takenType = taken < 0 ? -taken : taken;
  return move.specialCode == kOrdinaryMove && type - 1u <= 5u && takenType <= 6 &&
         (taken == 0 || (taken ^ m) < 0);
}

// The squares (bits) of a move between two different squares of the board.
inline bool squaresOf(const Move& move, int& from, int& to) {
  const unsigned fromX = static_cast<unsigned>(move.fromX - 1);
  const unsigned fromY = static_cast<unsigned>(move.fromY - 1);
  const unsigned toX = static_cast<unsigned>(move.toX - 1);
  const unsigned toY = static_cast<unsigned>(move.toY - 1);
  from = static_cast<int>(fromY * 8 + fromX);
  to = static_cast<int>(toY * 8 + toX);
  return (fromX | fromY | toX | toY) <= 7u && from != to;
}

// The squares (bits) and the codes on them of `move` where its steps are
// the usual move's.
inline bool usualMove(const SearchNode& node, const Move& move, int& from, int& to, int& m,
                      int& taken) {
  if (!squaresOf(move, from, to)) return false;
  m = node.pos.board.cells[square_bits::cellOfBit(from)];
  taken = node.pos.board.cells[square_bits::cellOfBit(to)];
  return isUsualMove(move, m, taken);
}

// makeMoveWith's steps for a pawn `m` promoting to the piece of `code` from
// `from` onto `to`, which held `taken`: the usual move, then the piece put
// on `to`.
inline void makePromotion(SearchNode& node, int from, int to, int m, int taken, int code) {
  makeUsualMove(node, from, to, m, taken);
  const int type = code - 1;
  const int placed = m > 0 ? type : -type;
  node.pos.board.cells[square_bits::cellOfBit(to)] = static_cast<std::int16_t>(placed);
  auto& mine = node.sets.of[m > 0 ? kWhite : kBlack];
  mine[kPawn] ^= square_bits::setOf(to);
  mine[static_cast<unsigned>(type)] ^= square_bits::setOf(to);
  node.material += kBlackView[static_cast<unsigned>(placed + kKing)] -
                   kBlackView[static_cast<unsigned>(m + kKing)];
}

// Any other move, the whole node kept.
void makeOtherMove(SearchNode& node, const Move& move, NodeUndo& undo);

}  // namespace node_moves

// Inline, as the walk makes one at every leaf: the usual move here, any
// other out of line.
inline void makeNodeMove(SearchNode& node, const Move& move, NodeUndo& undo) {
  int from = 0;
  int to = 0;
  int m = 0;
  int taken = 0;
  if (node_moves::usualMove(node, move, from, to, m, taken)) {
    node_moves::keepForUndo(node, from, to, m, taken, undo);
    node_moves::makeUsualMove(node, from, to, m, taken);
  } else {
    node_moves::makeOtherMove(node, move, undo);
  }
}

inline void makeNodeMove(SearchNode& node, const Capture& capture, NodeUndo& undo) {
  const int taken = capture.captured;
  // The list's mover is a piece of the side, on its square; the target
  // holds `captured` unless the move is special.
  if (static_cast<unsigned>(taken + kKing) <= 12u) {
    const int code = capture.specialCode;
    if (code == kOrdinaryMove) {
      node_moves::keepForUndo(node, capture.from, capture.to, capture.mover, taken, undo);
      node_moves::makeUsualMove(node, capture.from, capture.to, capture.mover, taken);
      return;
    }
    // A pawn's promotion, a capture or the step onto the last row.
    if (code >= kPromoteKnight && code <= kPromoteQueen &&
        (capture.mover == kPawn || capture.mover == -kPawn)) {
      node_moves::keepForUndo(node, capture.from, capture.to, capture.mover, taken, undo);
      node_moves::makePromotion(node, capture.from, capture.to, capture.mover, taken, code);
      undo.placed = node.pos.board.cells[square_bits::cellOfBit(capture.to)];
      return;
    }
  }
  node_moves::makeOtherMove(node, capture.move(), undo);
}

inline void unmakeNodeMove(SearchNode& node, const NodeUndo& undo) {
  if (undo.whole) {
    node = undo.before;
    return;
  }
  std::int16_t* cells = node.pos.board.cells.data();
  const int m = undo.mover;
  const int taken = undo.taken;
  cells[square_bits::cellOfBit(undo.from)] = static_cast<std::int16_t>(m);
  cells[square_bits::cellOfBit(undo.to)] = static_cast<std::int16_t>(taken);
  const std::uint64_t fromSquare = square_bits::setOf(undo.from);
  const std::uint64_t toSquare = square_bits::setOf(undo.to);
  const bool white = m > 0;
  const int placed = undo.placed;
  auto& mine = node.sets.of[white ? kWhite : kBlack];
  mine[0] ^= fromSquare | toSquare;
  mine[static_cast<unsigned>(white ? m : -m)] ^= fromSquare;
  mine[static_cast<unsigned>(white ? placed : -placed)] ^= toSquare;
  if (taken != 0) {
    auto& theirs = node.sets.of[white ? kBlack : kWhite];
    theirs[0] ^= toSquare;
    theirs[static_cast<unsigned>(taken > 0 ? taken : -taken)] ^= toSquare;
  }
  std::memcpy(cells + node_moves::kStateRow + 1, undo.stateCells.data(), sizeof(undo.stateCells));
  std::memcpy(&node.pos.whiteKingX, undo.kingSquares.data(), sizeof(undo.kingSquares));
  node.material = undo.material;
}

}  // namespace qv
