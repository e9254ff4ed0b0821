// Attack tests on the king squares, and the king scan.
#pragma once

#include "board/board.h"

namespace qv {

// Sets whiteKingAttacked when a black piece attacks the square held in
// (whiteKingX, whiteKingY), whatever stands on it, else clears it; returns the
// flag.
bool isWhiteKingAttacked(Position& pos);

// The same for (blackKingX, blackKingY), white attackers and blackKingAttacked.
bool isBlackKingAttacked(Position& pos);

// The test for one colour's king: side kWhite or kBlack.
inline bool isKingAttacked(Position& pos, int side) {
  return side == kWhite ? isWhiteKingAttacked(pos) : isBlackKingAttacked(pos);
}

// The test of `side`'s king at its king-square variables, with no flag set.
bool kingAttacked(const Position& pos, int side);

// Sets the king squares from the board (scan rank 8 to rank 1, a to h; the
// last king of a colour found wins; a colour without a king keeps its old
// square).
void findKings(Position& pos);

}  // namespace qv
