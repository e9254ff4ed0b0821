#include "search/search_node.h"

#include <array>

#include "board/square_bits.h"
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

// Writes codes on the board of a node, the sets and the material following.
class NodeWriter {
 public:
  explicit NodeWriter(SearchNode& node) : node_(node), cells_(node.pos.board.cells.data()) {}

  int at(int x, int y) const { return cells_[y * 10 + x]; }

  void put(int x, int y, int code) {
    std::int16_t& cell = cells_[y * 10 + x];
    const int before = cell;
    cell = static_cast<std::int16_t>(code);
    if (before == code || !board_cells::onBoard(x, y)) return;
    node_.sets.change(square_bits::bitOf(x, y), before, code);
    node_.material += blackView(code) - blackView(before);
  }

  std::int16_t& stateCell(int cell) { return cells_[state::kRow * 10 + cell]; }

 private:
  SearchNode& node_;
  std::int16_t* cells_;
};

// The castling state cell of a corner square, or 0 for other squares.
inline int cornerCell(int x, int y) {
  if (y == 8)
    return x == 1 ? state::whiteQueenSideCastle : (x == 8 ? state::whiteKingSideCastle : 0);
  if (y == 1)
    return x == 1 ? state::blackQueenSideCastle : (x == 8 ? state::blackKingSideCastle : 0);
  return 0;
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

inline bool isPiece(int code) {
  return code != 0 && code >= -kKing && code <= kKing;
}

// An ordinary move of a piece to an empty square or onto an enemy piece, on
// the board: makeMove's steps with the sets changed at once. False, with
// nothing done, for any other move.
bool makeOrdinaryMove(SearchNode& node, const Move& move) {
  if (move.specialCode != kOrdinaryMove) return false;
  const int fromX = move.fromX;
  const int fromY = move.fromY;
  const int toX = move.toX;
  const int toY = move.toY;
  if (!board_cells::onBoard(fromX, fromY) || !board_cells::onBoard(toX, toY)) return false;
  std::int16_t* cells = node.pos.board.cells.data();
  const int from = fromY * 10 + fromX;
  const int to = toY * 10 + toX;
  const int m = cells[from];
  const int taken = cells[to];
  if (from == to || !isPiece(m) || (taken != 0 && (!isPiece(taken) || (taken ^ m) >= 0))) {
    return false;
  }
  cells[to] = static_cast<std::int16_t>(m);
  cells[from] = 0;
  const std::uint64_t fromSquare = square_bits::setOf(square_bits::bitOf(fromX, fromY));
  const std::uint64_t toSquare = square_bits::setOf(square_bits::bitOf(toX, toY));
  const int side = m > 0 ? kWhite : kBlack;
  const int type = m > 0 ? m : -m;
  auto& mine = node.sets.of[side];
  mine[0] ^= fromSquare | toSquare;
  mine[type] ^= fromSquare | toSquare;
  if (taken != 0) {
    auto& theirs = node.sets.of[1 - side];
    theirs[0] ^= toSquare;
    theirs[taken > 0 ? taken : -taken] ^= toSquare;
    node.material -= blackView(taken);
  }
  std::int16_t* stateRow = cells + state::kRow * 10;
  if (type == kKing) {
    if (side == kBlack) {
      node.pos.blackKingX = move.toX;
      node.pos.blackKingY = move.toY;
      stateRow[state::blackKingSideCastle] = 0;
      stateRow[state::blackQueenSideCastle] = 0;
    } else {
      node.pos.whiteKingX = move.toX;
      node.pos.whiteKingY = move.toY;
      stateRow[state::whiteKingSideCastle] = 0;
      stateRow[state::whiteQueenSideCastle] = 0;
    }
  }
  stateRow[state::lastFromX] = move.fromX;
  stateRow[state::lastFromY] = move.fromY;
  stateRow[state::lastToX] = move.toX;
  stateRow[state::lastToY] = move.toY;
  if (type == kRook) {
    const int corner = cornerCell(fromX, fromY);
    // A rook leaving its own colour's corner.
    if (corner != 0 && (fromY == 8) == (m > 0)) stateRow[corner] = 0;
  }
  if (taken != 0) {
    const int corner = cornerCell(toX, toY);
    if (corner != 0 && stateRow[corner] == 1) stateRow[corner] = 0;
  }
  return true;
}

// makeMove's steps, each write of a square made through the writer.
[[gnu::noinline]] void makeAnyMove(SearchNode& node, const Move& move) {
  NodeWriter w(node);
  Position& pos = node.pos;
  const int fromX = move.fromX;
  const int fromY = move.fromY;
  const int toX = move.toX;
  const int toY = move.toY;
  const int m = w.at(fromX, fromY);
  const int taken = w.at(toX, toY);
  w.put(toX, toY, m);
  w.put(fromX, fromY, 0);

  const int placed = w.at(toX, toY);
  if (placed == -kKing) {
    pos.blackKingX = move.toX;
    pos.blackKingY = move.toY;
  }
  if (placed == kKing) {
    pos.whiteKingX = move.toX;
    pos.whiteKingY = move.toY;
  }

  w.stateCell(state::lastFromX) = move.fromX;
  w.stateCell(state::lastFromY) = move.fromY;
  w.stateCell(state::lastToX) = move.toX;
  w.stateCell(state::lastToY) = move.toY;

  if (m == -kKing) {
    w.stateCell(state::blackKingSideCastle) = 0;
    w.stateCell(state::blackQueenSideCastle) = 0;
  }
  if (m == kKing) {
    w.stateCell(state::whiteKingSideCastle) = 0;
    w.stateCell(state::whiteQueenSideCastle) = 0;
  }
  if (m == -kRook || m == kRook) {
    const int corner = cornerCell(fromX, fromY);
    // A rook leaving its own colour's corner.
    if (corner != 0 && (fromY == 8) == (m > 0)) w.stateCell(corner) = 0;
  }
  // A capture on a corner takes the rook that gave that corner's right.
  if (taken != 0) {
    const int corner = cornerCell(toX, toY);
    if (corner != 0 && w.stateCell(corner) == 1) w.stateCell(corner) = 0;
  }

  switch (move.specialCode) {
    case kEnPassant:
      if (m < 0) w.put(toX, toY - 1, 0);
      if (m > 0) w.put(toX, toY + 1, 0);
      break;
    case kKingSideCastle:
      if (m < 0) {
        w.put(8, 1, 0);
        w.put(6, 1, -kRook);
        w.stateCell(state::blackKingSideCastle) = 2;
      } else if (m > 0) {
        w.put(8, 8, 0);
        w.put(6, 8, kRook);
        w.stateCell(state::whiteKingSideCastle) = 2;
      }
      break;
    case kQueenSideCastle:
      if (m < 0) {
        w.put(1, 1, 0);
        w.put(4, 1, -kRook);
        w.stateCell(state::blackQueenSideCastle) = 2;
      } else if (m > 0) {
        w.put(1, 8, 0);
        w.put(4, 8, kRook);
        w.stateCell(state::whiteQueenSideCastle) = 2;
      }
      break;
    case kPromoteKnight:
    case kPromoteBishop:
    case kPromoteRook:
    case kPromoteQueen: {
      const int type = move.specialCode - 1;
      w.put(toX, toY, m < 0 ? -type : (m > 0 ? type : 0));
      break;
    }
    default:
      break;
  }
}

}  // namespace

void makeNodeMove(SearchNode& node, const Move& move) {
  if (!makeOrdinaryMove(node, move)) makeAnyMove(node, move);
}

}  // namespace qv
