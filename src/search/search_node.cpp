/*
 * Builds a search node from a plain position and makes moves on it, keeping board, piece sets and
 * material in step. A usual move goes straight to the header's inline steps; any other runs
 * makeMoveWith through a writer that mirrors each board write into the sets and the balance. Sets
 * are updated by toggling bits, so they must already match the board before a move.
 */
#include "search/search_node.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstring>

#include "board/geometry.h"
#include "board/make_move.h"
#include "eval/piece_values.h"

namespace qv {

namespace {

// A piece's value from black's point of view (codes beyond the six types
// count nothing).
inline int blackView(int code) {
  // A code below -kKing wraps to a huge unsigned value, so one comparison rejects both ends: -7
  // gives slot -1, which wraps far past the 13 entries.
  const unsigned slot = static_cast<unsigned>(code + kKing);
  return slot < node_moves::kBlackView.size() ? node_moves::kBlackView[slot] : 0;
}

inline bool isPiece(int code) {
  return code != 0 && code >= -kKing && code <= kKing;
}

// Writes codes on the board of a node, the sets and the material following.
class NodeWriter {
 public:
  explicit NodeWriter(SearchNode& node) : node_(node), cells_(node.pos.board.cells.data()) {}

  int at(int x, int y) const { return cells_[board_cells::cellOf(x, y)]; }

  void put(int x, int y, int code) {
    std::int16_t& cell = cells_[board_cells::cellOf(x, y)];
    const int before = cell;
    cell = static_cast<std::int16_t>(code);
    // A cell off the board is still written, but has no bit in the sets and no material.
    if (before == code || !board_cells::onBoard(x, y)) return;
    node_.sets.change(square_bits::bitOf(x, y), before, code);
    node_.material += blackView(code) - blackView(before);
  }

  // The usual move, a piece onto an empty square or an enemy piece, with the
  // sets changed at once; anything else as two puts.
  void shift(int fromX, int fromY, int toX, int toY) {
    const int from = board_cells::cellOf(fromX, fromY);
    const int to = board_cells::cellOf(toX, toY);
    const int m = cells_[from];
    const int taken = cells_[to];
    // Codes of opposite colours differ in sign, so their XOR is negative: 3 ^ -2 is below zero, 3
    // ^ 2 is 1 and goes to the puts.
    if (from == to || !isPiece(m) || !onBoard(fromX, fromY) || !onBoard(toX, toY) ||
        (taken != 0 && (!isPiece(taken) || (taken ^ m) >= 0))) {
      shiftByPuts(fromX, fromY, toX, toY);
      return;
    }
    cells_[to] = static_cast<std::int16_t>(m);
    cells_[from] = 0;
    const std::uint64_t fromSquare = square_bits::setOf(square_bits::bitOf(fromX, fromY));
    const std::uint64_t toSquare = square_bits::setOf(square_bits::bitOf(toX, toY));
    const int side = m > 0 ? kWhite : kBlack;
    auto& mine = node_.sets.of[side];
    // One toggle clears the origin bit and sets the target bit, in the side's set of all pieces
    // and then in that of the type.
    mine[0] ^= fromSquare | toSquare;
    mine[m > 0 ? m : -m] ^= fromSquare | toSquare;
    if (taken != 0) {
      auto& theirs = node_.sets.of[1 - side];
      theirs[0] ^= toSquare;
      theirs[taken > 0 ? taken : -taken] ^= toSquare;
      node_.material -= blackView(taken);
    }
  }

  std::int16_t& stateCell(int cell) { return cells_[board_cells::cellOf(cell, state::kRow)]; }
  Position& pos() { return node_.pos; }

 private:
  [[gnu::noinline]] void shiftByPuts(int fromX, int fromY, int toX, int toY) {
    // The target is filled first, since the code is read from the origin that the second put
    // empties.
    put(toX, toY, at(fromX, fromY));
    put(fromX, fromY, 0);
  }

  SearchNode& node_;
  std::int16_t* cells_;
};

// makeMoveWith's steps for any move, through the writer.
[[gnu::noinline]] void makeMoveByWriter(SearchNode& node, const Move& move) {
  NodeWriter w(node);
  makeMoveWith(w, move);
}

}  // namespace

SearchNode searchNodeOf(const Position& pos) {
  SearchNode node;
  node.pos = pos;
  node.sets = pieceSetsOf(pos.board);
  for (int bit = 0; bit < 64; ++bit) {
    node.material += blackView(pos.board(square_bits::xOf(bit), square_bits::yOf(bit)));
  }
  return node;
}

void makeNodeMove(SearchNode& node, const Move& move) {
  int from = 0;
  int to = 0;
  int m = 0;
  int taken = 0;
  if (node_moves::usualMove(node, move, from, to, m, taken)) {
    node_moves::makeUsualMove(node, from, to, m, taken);
  } else {
    makeMoveByWriter(node, move);
  }
}

void node_moves::makeOtherMove(SearchNode& node, const Move& move, NodeUndo& undo) {
  // Tells unmakeNodeMove to restore the whole copy, which must be taken before the move changes
  // the node.
  undo.whole = true;
  undo.before = node;
  makeMoveByWriter(node, move);
}

}  // namespace qv
