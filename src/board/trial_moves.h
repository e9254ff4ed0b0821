// The legality trial, and the generation trial by trial for the boards the
// look from the king does not cover: king squares off the board or not on
// the side's king, or a second king of the side.
#pragma once

#include "board/board.h"
#include "board/generated_moves.h"

namespace qv {

// The trial: makes the piece move of `move` on the board (the rook of a
// castling stays, a promotion is tried as a pawn move, en passant takes its
// pawn, the king squares follow a king), runs the mover's king test, which
// sets its check flag, and puts the board and king squares back. True when
// the king is then not attacked.
bool tryWhiteMove(Position& pos, const Move& move);
bool tryBlackMove(Position& pos, const Move& move);

// The legal list of `side` with every candidate move tried in record order,
// side effects included: king squares that did not point at the king come
// back pointing at the king tried last, and the check flag is left as the
// last test set it.
void generateByTrial(Position& pos, int side, MoveList& moves, KingCaptures kingCaptures);

}  // namespace qv
