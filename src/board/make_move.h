// Making a move on the board, with castling, en passant, promotion and the
// state row kept current.
#pragma once

#include <cstdint>

#include "board/board.h"

namespace qv {

// Applies `move` without any legality check and moves the king squares with
// a king. Any king move clears both of its side's castling states, a rook
// leaving its corner clears that corner's, castling then marks its wing 2, and
// a capture on a corner whose state is still 1 clears it (the rook that gave
// the right is gone). The last-move cells take the move's squares.
void makeMove(Position& pos, const Move& move);

namespace detail {

// The castling state cell of a corner square, or 0 for other squares.
inline constexpr int cornerCell(int x, int y) {
  if (y == 8)
    return x == 1 ? state::whiteQueenSideCastle : (x == 8 ? state::whiteKingSideCastle : 0);
  if (y == 1)
    return x == 1 ? state::blackQueenSideCastle : (x == 8 ? state::blackKingSideCastle : 0);
  return 0;
}

}  // namespace detail

// makeMove's steps, written once for every place a position is kept. The
// writer `w` reads a square (at), writes one (put: whatever follows the
// squares, such as piece sets, follows there), moves the code of one square
// onto another and empties the first (shift, the same as two puts), gives a
// state-row cell (stateCell) and its position's king squares (pos()).
template <class Writer>
void makeMoveWith(Writer& w, const Move& move) {
  const int fromX = move.fromX;
  const int fromY = move.fromY;
  const int toX = move.toX;
  const int toY = move.toY;
  const int m = w.at(fromX, fromY);
  const int taken = w.at(toX, toY);
  w.shift(fromX, fromY, toX, toY);

  w.stateCell(state::lastFromX) = move.fromX;
  w.stateCell(state::lastFromY) = move.fromY;
  w.stateCell(state::lastToX) = move.toX;
  w.stateCell(state::lastToY) = move.toY;

  const int type = m < 0 ? -m : m;
  if (type == kKing) {
    // The king squares follow the king that now stands on the target (a
    // move onto its own square leaves the square empty).
    if (w.at(toX, toY) == m) {
      Position& pos = w.pos();
      (m < 0 ? pos.blackKingX : pos.whiteKingX) = move.toX;
      (m < 0 ? pos.blackKingY : pos.whiteKingY) = move.toY;
    }
    w.stateCell(m < 0 ? state::blackKingSideCastle : state::whiteKingSideCastle) = 0;
    w.stateCell(m < 0 ? state::blackQueenSideCastle : state::whiteQueenSideCastle) = 0;
  } else if (type == kRook) {
    const int corner = detail::cornerCell(fromX, fromY);
    // A rook leaving its own colour's corner.
    if (corner != 0 && (fromY == 8) == (m > 0)) w.stateCell(corner) = 0;
  }
  // A capture on a corner takes the rook that gave that corner's right.
  if (taken != 0) {
    const int corner = detail::cornerCell(toX, toY);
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

}  // namespace qv
