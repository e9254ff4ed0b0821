// The attack test and the legality trial of the board rules, computed with
// the square tables: the same answers as isWhiteKingAttacked /
// isBlackKingAttacked and tryWhiteMove / tryBlackMove, quirks included.
#pragma once

#include <cstdint>

#include "board/board.h"

namespace qv {

// Whether the square (x, y) is attacked by the colour opposite to `side`, as
// the attack test of `side`'s king pointed at that square answers it (the
// pawn squares on the far rank are not examined). (x, y) must be a square of
// the board.
bool squareAttackedFor(const Board& board, int side, int x, int y);

// The same with the occupied squares given as bits (y - 1) * 8 + (x - 1).
bool squareAttackedFor(const Board& board, std::uint64_t occupied, int side, int x, int y);

// The attack test of `side`'s king at its king-square variables.
bool kingAttacked(const Position& pos, int side);

// The legality trial of `side` for `move`: true when the king square is not
// attacked after the piece move (the rook of a castling stays, a promotion
// moves as a pawn). The board is left as it was.
bool trialLegal(Position& pos, int side, const Move& move);

}  // namespace qv
