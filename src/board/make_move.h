// Making a move on the board, with castling, en passant, promotion and the
// state row kept current.
#pragma once

#include "board/board.h"

namespace qv {

// Applies `move` without any legality check and moves the king squares with
// a king. Any king move clears both of its side's castling states, a rook
// leaving its corner clears that corner's, castling then marks its wing 2, and
// a capture on a corner whose state is still 1 clears it (the rook that gave
// the right is gone). The last-move cells take the move's squares.
void makeMove(Position& pos, const Move& move);

}  // namespace qv
