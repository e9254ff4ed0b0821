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

namespace {

// Whether the usual move's steps make `move` of the piece `m` onto `taken`:
// no special code, two different squares of the board, a piece moving onto
// an empty square or an enemy piece.
inline bool isUsualMove(const Move& move, int m, int taken) {
  const int type = m < 0 ? -m : m;
  const int takenType = taken < 0 ? -taken : taken;
  return move.specialCode == kOrdinaryMove && type - 1u <= 5u && takenType <= 6 &&
         (taken == 0 || (taken ^ m) < 0);
}

// The cells of a move's two squares, or -1 for a move that leaves the board
// or stays on its square.
inline bool squaresOf(const Move& move, int& from, int& to) {
  const unsigned fromX = static_cast<unsigned>(move.fromX - 1);
  const unsigned fromY = static_cast<unsigned>(move.fromY - 1);
  const unsigned toX = static_cast<unsigned>(move.toX - 1);
  const unsigned toY = static_cast<unsigned>(move.toY - 1);
  from = board_cells::cellOf(move.fromX, move.fromY);
  to = board_cells::cellOf(move.toX, move.toY);
  return (fromX | fromY | toX | toY) <= 7u && from != to;
}

// Writes the file and row of a cell into two 16-bit fields (a move's or
// the king squares').
inline void putSquare(std::int16_t* xy, int cell) {
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(xy, &board_cells::kTables.xy[static_cast<unsigned>(cell)], 4);
  } else {
    xy[0] = board_cells::xOf(cell);
    xy[1] = board_cells::yOf(cell);
  }
}

static_assert(offsetof(Position, whiteKingY) == offsetof(Position, whiteKingX) + 2 &&
                  offsetof(Position, blackKingX) == offsetof(Position, whiteKingX) + 4 &&
                  offsetof(Position, blackKingY) == offsetof(Position, whiteKingX) + 6,
              "the king squares are kept and put back as one block");

// makeMoveWith's steps for the usual move, written straight: the piece `m`
// from the cell `from` onto the cell `to`, which held `taken`.
inline void makeUsualMove(SearchNode& node, int from, int to, int m, int taken) {
  std::int16_t* cells = node.pos.board.cells.data();
  cells[to] = static_cast<std::int16_t>(m);
  cells[from] = 0;
  const std::uint64_t toSquare = board_cells::setOfCell(to);
  const std::uint64_t squares = board_cells::setOfCell(from) | toSquare;
  const bool white = m > 0;
  const int type = white ? m : -m;
  auto& mine = node.sets.of[white ? kWhite : kBlack];
  mine[0] ^= squares;
  mine[static_cast<unsigned>(type)] ^= squares;
  std::int16_t* stateRow = cells + board_cells::cellOf(0, state::kRow);
  static_assert(state::lastFromY == state::lastFromX + 1 && state::lastToY == state::lastToX + 1);
  putSquare(stateRow + state::lastFromX, from);
  putSquare(stateRow + state::lastToX, to);
  if (type == kKing) {
    Position& pos = node.pos;
    putSquare(white ? &pos.whiteKingX : &pos.blackKingX, to);
    stateRow[white ? state::whiteKingSideCastle : state::blackKingSideCastle] = 0;
    stateRow[white ? state::whiteQueenSideCastle : state::blackQueenSideCastle] = 0;
  } else if (type == kRook) {
    const int corner = detail::cornerCell(board_cells::xOf(from), board_cells::yOf(from));
    if (corner != 0 && (board_cells::yOf(from) == 8) == white) stateRow[corner] = 0;
  }
  if (taken != 0) {
    auto& theirs = node.sets.of[white ? kBlack : kWhite];
    theirs[0] ^= toSquare;
    theirs[static_cast<unsigned>(taken > 0 ? taken : -taken)] ^= toSquare;
    node.material -= blackView(taken);
    const int corner = detail::cornerCell(board_cells::xOf(to), board_cells::yOf(to));
    if (corner != 0 && stateRow[corner] == 1) stateRow[corner] = 0;
  }
}

// Keeps in `undo` what the usual move from `from` onto `to` overwrites.
inline void keepForUndo(const SearchNode& node, int from, int to, int m, int taken,
                        NodeUndo& undo) {
  undo.whole = false;
  undo.from = static_cast<std::uint8_t>(from);
  undo.to = static_cast<std::uint8_t>(to);
  undo.mover = static_cast<std::int16_t>(m);
  undo.taken = static_cast<std::int16_t>(taken);
  std::memcpy(undo.stateCells.data(),
              node.pos.board.cells.data() + board_cells::cellOf(1, state::kRow),
              sizeof(undo.stateCells));
  std::memcpy(undo.kingSquares.data(), &node.pos.whiteKingX, sizeof(undo.kingSquares));
  undo.material = node.material;
}

}  // namespace

void makeNodeMove(SearchNode& node, const Move& move) {
  int from = 0;
  int to = 0;
  if (squaresOf(move, from, to)) {
    const int m = node.pos.board.cells[static_cast<unsigned>(from)];
    const int taken = node.pos.board.cells[static_cast<unsigned>(to)];
    if (isUsualMove(move, m, taken)) {
      makeUsualMove(node, from, to, m, taken);
      return;
    }
  }
  makeMoveByWriter(node, move);
}

void makeNodeMove(SearchNode& node, const Move& move, NodeUndo& undo) {
  int from = 0;
  int to = 0;
  if (squaresOf(move, from, to)) {
    const int m = node.pos.board.cells[static_cast<unsigned>(from)];
    const int taken = node.pos.board.cells[static_cast<unsigned>(to)];
    if (isUsualMove(move, m, taken)) {
      keepForUndo(node, from, to, m, taken, undo);
      makeUsualMove(node, from, to, m, taken);
      return;
    }
  }
  undo.whole = true;
  undo.before = node;
  makeMoveByWriter(node, move);
}

void makeNodeMove(SearchNode& node, const Capture& capture, NodeUndo& undo) {
  const int m = capture.mover;
  const int taken = capture.captured;
  const int takenType = taken < 0 ? -taken : taken;
  // The list's mover is a piece of the side, on its square; the target
  // holds `captured` unless the move is special.
  if (capture.specialCode == kOrdinaryMove && takenType <= 6) {
    const int from = square_bits::cellOfBit(capture.from);
    const int to = square_bits::cellOfBit(capture.to);
    keepForUndo(node, from, to, m, taken, undo);
    makeUsualMove(node, from, to, m, taken);
    return;
  }
  undo.whole = true;
  undo.before = node;
  makeMoveByWriter(node, capture.move());
}

void unmakeNodeMove(SearchNode& node, const NodeUndo& undo) {
  if (undo.whole) {
    node = undo.before;
    return;
  }
  std::int16_t* cells = node.pos.board.cells.data();
  const int m = undo.mover;
  const int taken = undo.taken;
  cells[undo.from] = static_cast<std::int16_t>(m);
  cells[undo.to] = static_cast<std::int16_t>(taken);
  const std::uint64_t toSquare = board_cells::setOfCell(undo.to);
  const std::uint64_t squares = board_cells::setOfCell(undo.from) | toSquare;
  const bool white = m > 0;
  auto& mine = node.sets.of[white ? kWhite : kBlack];
  mine[0] ^= squares;
  mine[static_cast<unsigned>(white ? m : -m)] ^= squares;
  if (taken != 0) {
    auto& theirs = node.sets.of[white ? kBlack : kWhite];
    theirs[0] ^= toSquare;
    theirs[static_cast<unsigned>(taken > 0 ? taken : -taken)] ^= toSquare;
  }
  std::memcpy(cells + board_cells::cellOf(1, state::kRow), undo.stateCells.data(),
              sizeof(undo.stateCells));
  std::memcpy(&node.pos.whiteKingX, undo.kingSquares.data(), sizeof(undo.kingSquares));
  node.material = undo.material;
}

}  // namespace qv
