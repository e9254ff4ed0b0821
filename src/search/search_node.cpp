#include "search/search_node.h"

#include "board/make_move.h"
#include "board/square_bits.h"
#include "eval/piece_values.h"

namespace qv {

namespace {

// A piece's value from black's point of view.
inline int blackView(int code) {
  if (code == 0 || code < -kKing || code > kKing) return 0;
  return code < 0 ? pieceValue[static_cast<unsigned>(-code)]
                  : -pieceValue[static_cast<unsigned>(code)];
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
  Board& b = node.pos.board;
  // The squares makeMove can change: the move's own two, the squares beside
  // an en passant target where the pawn taken may stand, and the squares the
  // castling rook of either colour leaves and reaches. They are distinct
  // for every move a generator lists.
  int xs[6];
  int ys[6];
  int n = 0;
  const auto add = [&](int x, int y) {
    xs[n] = x;
    ys[n] = y;
    ++n;
  };
  add(move.fromX, move.fromY);
  add(move.toX, move.toY);
  switch (move.specialCode) {
    case kEnPassant:
      add(move.toX, move.toY - 1);
      add(move.toX, move.toY + 1);
      break;
    case kKingSideCastle:
      add(8, 1);
      add(6, 1);
      add(8, 8);
      add(6, 8);
      break;
    case kQueenSideCastle:
      add(1, 1);
      add(4, 1);
      add(1, 8);
      add(4, 8);
      break;
    default:
      break;
  }
  std::int16_t before[6];
  for (int i = 0; i < n; ++i) before[i] = b(xs[i], ys[i]);
  makeMove(node.pos, move);
  for (int i = 0; i < n; ++i) {
    const int x = xs[i];
    const int y = ys[i];
    const int after = b(x, y);
    if (after == before[i] || !board_cells::onBoard(x, y)) continue;
    node.sets.change(square_bits::bitOf(x, y), before[i], after);
    node.material += blackView(after) - blackView(before[i]);
  }
}

}  // namespace qv
