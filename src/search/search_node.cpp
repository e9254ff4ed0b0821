/*
 * Keeps a search node's piece sets and material in step with its board while moves are made.
 * searchNodeOf computes both from a position once; after that makeNodeMove hands a NodeWriter to
 * the shared move-making code, and the writer turns each board change into a matching small change
 * of sets and material.
 */
#include "search/search_node.h"

#include <array>

#include "board/geometry.h"
#include "board/make_move.h"
#include "eval/piece_values.h"

namespace qv {

namespace {

// A piece's value from black's point of view, by code + 6 (codes beyond the
// six types count nothing).
constexpr std::array<int, 13> kBlackView = {pieceValue[6],
                                            pieceValue[5],
                                            pieceValue[4],
                                            pieceValue[3],
                                            pieceValue[2],
                                            pieceValue[1],
                                            0,
                                            -pieceValue[1],
                                            -pieceValue[2],
                                            -pieceValue[3],
                                            -pieceValue[4],
                                            -pieceValue[5],
                                            -pieceValue[6]};

// The unsigned cast lets one comparison reject codes on both sides of the range: -7 gives -1,
// which becomes a huge slot and counts 0.
inline int blackView(int code) {
  const unsigned slot = static_cast<unsigned>(code + kKing);
  return slot < kBlackView.size() ? kBlackView[slot] : 0;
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
    // The cell is written even off the board, but sets and material cover only the 64 squares. An
    // unchanged code needs no update.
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
    // The xor of two codes is negative only when their signs differ, so a target holding a piece
    // of the mover's own side goes to the slower path.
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
    // Flipping both squares clears the origin and sets the target. This relies on the sets
    // matching the board beforehand; a stale bit would be inverted instead of corrected.
    mine[0] ^= fromSquare | toSquare;
    mine[m > 0 ? m : -m] ^= fromSquare | toSquare;
    if (taken != 0) {
      auto& theirs = node_.sets.of[1 - side];
      theirs[0] ^= toSquare;
      theirs[taken > 0 ? taken : -taken] ^= toSquare;
      // Material changes only on a capture, since moving a piece leaves its value on the board.
      node_.material -= blackView(taken);
    }
  }

  // Writes through this reference go straight to the cell, bypassing sets and material.
  std::int16_t& stateCell(int cell) { return cells_[board_cells::cellOf(cell, state::kRow)]; }
  Position& pos() { return node_.pos; }

 private:
  [[gnu::noinline]] void shiftByPuts(int fromX, int fromY, int toX, int toY) {
    // The target is written first because the mover's code is still read from the origin.
    put(toX, toY, at(fromX, fromY));
    put(fromX, fromY, 0);
  }

  SearchNode& node_;
  std::int16_t* cells_;
};

}  // namespace

// Makes the full count that later moves only adjust, so a node should start here or as a copy of
// such a node.
SearchNode searchNodeOf(const Position& pos) {
  SearchNode node;
  node.pos = pos;
  node.sets = pieceSetsOf(pos.board);
  for (int bit = 0; bit < 64; ++bit) {
    node.material += blackView(pos.board(square_bits::xOf(bit), square_bits::yOf(bit)));
  }
  return node;
}

// Changes the node in place and keeps nothing for taking the move back; the walk copies a node
// before moving on it.
void makeNodeMove(SearchNode& node, const Move& move) {
  NodeWriter w(node);
  makeMoveWith(w, move);
}

}  // namespace qv
