// The pawn-structure term, which also hands every queen it meets on its scan
// to the queen tropism term. Adds to `score` from black's point of view.
#pragma once

#include "board/board.h"

namespace qv {

// pawnStructureTerm: pawn advancement in the end game, passed pawns, pawn
// moves in front of a king that may castle king-side, the centre pawns in the
// opening, far-advanced pawns, doubled and (outside the end game) isolated
// pawns. What queenTropismTerm adds for the queens goes to `tropismScore`,
// which may be `score` itself.
void pawnStructureTerm(const Position& pos, int gamePhase, int& score, int& tropismScore);

}  // namespace qv
