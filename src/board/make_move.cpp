#include "board/make_move.h"

namespace qv {
namespace {

// The castling state cell of a corner square, or 0 for other squares.
int cornerCell(int x, int y) {
  if (x == 1 && y == 8) return state::whiteQueenSideCastle;
  if (x == 8 && y == 8) return state::whiteKingSideCastle;
  if (x == 1 && y == 1) return state::blackQueenSideCastle;
  if (x == 8 && y == 1) return state::blackKingSideCastle;
  return 0;
}

}  // namespace

void makeMove(Position& pos, const Move& move) {
  Board& b = pos.board;
  const int fromX = move.fromX;
  const int fromY = move.fromY;
  const int toX = move.toX;
  const int toY = move.toY;
  const std::int16_t m = b(fromX, fromY);
  const std::int16_t taken = b(toX, toY);
  b(toX, toY) = m;
  b(fromX, fromY) = 0;

  if (b(toX, toY) == -kKing) {
    pos.blackKingX = move.toX;
    pos.blackKingY = move.toY;
  }
  if (b(toX, toY) == kKing) {
    pos.whiteKingX = move.toX;
    pos.whiteKingY = move.toY;
  }

  b.stateCell(state::lastFromX) = move.fromX;
  b.stateCell(state::lastFromY) = move.fromY;
  b.stateCell(state::lastToX) = move.toX;
  b.stateCell(state::lastToY) = move.toY;

  if (m == -kKing) {
    b.stateCell(state::blackKingSideCastle) = 0;
    b.stateCell(state::blackQueenSideCastle) = 0;
  }
  if (m == kKing) {
    b.stateCell(state::whiteKingSideCastle) = 0;
    b.stateCell(state::whiteQueenSideCastle) = 0;
  }

  if (m == -kRook && fromX == 1 && fromY == 1) b.stateCell(state::blackQueenSideCastle) = 0;
  if (m == kRook && fromX == 1 && fromY == 8) b.stateCell(state::whiteQueenSideCastle) = 0;
  if (m == -kRook && fromX == 8 && fromY == 1) b.stateCell(state::blackKingSideCastle) = 0;
  if (m == kRook && fromX == 8 && fromY == 8) b.stateCell(state::whiteKingSideCastle) = 0;

  // A capture on a corner takes the rook that gave that corner's right.
  if (taken != 0) {
    const int cell = cornerCell(toX, toY);
    if (cell != 0 && b.stateCell(cell) == 1) b.stateCell(cell) = 0;
  }

  switch (move.specialCode) {
    case kEnPassant:
      if (m < 0) b(toX, toY - 1) = 0;
      if (m > 0) b(toX, toY + 1) = 0;
      break;
    case kKingSideCastle:
      if (m < 0) {
        b(8, 1) = 0;
        b(6, 1) = -kRook;
        b.stateCell(state::blackKingSideCastle) = 2;
      } else if (m > 0) {
        b(8, 8) = 0;
        b(6, 8) = kRook;
        b.stateCell(state::whiteKingSideCastle) = 2;
      }
      break;
    case kQueenSideCastle:
      if (m < 0) {
        b(1, 1) = 0;
        b(4, 1) = -kRook;
        b.stateCell(state::blackQueenSideCastle) = 2;
      } else if (m > 0) {
        b(1, 8) = 0;
        b(4, 8) = kRook;
        b.stateCell(state::whiteQueenSideCastle) = 2;
      }
      break;
    case kPromoteKnight:
    case kPromoteBishop:
    case kPromoteRook:
    case kPromoteQueen: {
      const int type = move.specialCode - 1;
      b(toX, toY) = static_cast<std::int16_t>(m < 0 ? -type : (m > 0 ? type : 0));
      break;
    }
    default:
      break;
  }
}

}  // namespace qv
