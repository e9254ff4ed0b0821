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

void makeNodeMove(SearchNode& node, const Move& move) {
  // The usual move, without a special code, of a piece onto an empty square
  // or an enemy piece: makeMoveWith's steps written straight.
  const unsigned fromX = static_cast<unsigned>(move.fromX - 1);
  const unsigned fromY = static_cast<unsigned>(move.fromY - 1);
  const unsigned toX = static_cast<unsigned>(move.toX - 1);
  const unsigned toY = static_cast<unsigned>(move.toY - 1);
  std::int16_t* cells = node.pos.board.cells.data();
  const int from = board_cells::cellOf(move.fromX, move.fromY);
  const int to = board_cells::cellOf(move.toX, move.toY);
  if (move.specialCode != kOrdinaryMove || (fromX | fromY | toX | toY) > 7u || from == to) {
    makeMoveByWriter(node, move);
    return;
  }
  const int m = cells[from];
  const int taken = cells[to];
  const int type = m < 0 ? -m : m;
  const int takenType = taken < 0 ? -taken : taken;
  if (type - 1u > 5u || takenType > 6 || (taken != 0 && (taken ^ m) >= 0)) {
    makeMoveByWriter(node, move);
    return;
  }
  cells[to] = static_cast<std::int16_t>(m);
  cells[from] = 0;
  const std::uint64_t toSquare = std::uint64_t{1} << (toY * 8 + toX);
  const std::uint64_t squares = std::uint64_t{1} << (fromY * 8 + fromX) | toSquare;
  const bool white = m > 0;
  auto& mine = node.sets.of[white ? kWhite : kBlack];
  mine[0] ^= squares;
  mine[static_cast<unsigned>(type)] ^= squares;
  std::int16_t* stateRow = cells + board_cells::cellOf(0, state::kRow);
  stateRow[state::lastFromX] = move.fromX;
  stateRow[state::lastFromY] = move.fromY;
  stateRow[state::lastToX] = move.toX;
  stateRow[state::lastToY] = move.toY;
  if (type == kKing) {
    Position& pos = node.pos;
    (white ? pos.whiteKingX : pos.blackKingX) = move.toX;
    (white ? pos.whiteKingY : pos.blackKingY) = move.toY;
    stateRow[white ? state::whiteKingSideCastle : state::blackKingSideCastle] = 0;
    stateRow[white ? state::whiteQueenSideCastle : state::blackQueenSideCastle] = 0;
  } else if (type == kRook) {
    const int corner = detail::cornerCell(move.fromX, move.fromY);
    if (corner != 0 && (move.fromY == 8) == white) stateRow[corner] = 0;
  }
  if (taken != 0) {
    auto& theirs = node.sets.of[white ? kBlack : kWhite];
    theirs[0] ^= toSquare;
    theirs[static_cast<unsigned>(takenType)] ^= toSquare;
    node.material -= blackView(taken);
    const int corner = detail::cornerCell(move.toX, move.toY);
    if (corner != 0 && stateRow[corner] == 1) stateRow[corner] = 0;
  }
}

}  // namespace qv
