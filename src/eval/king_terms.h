// The evaluation terms about the kings: castling and shelter, end-game
// centralisation, and the queens' closeness to the enemy king. Each adds to
// `score` from black's point of view.
#pragma once

#include "board/board.h"

namespace qv {

// Not in the end game: a castled side gets 10 less 10 for each empty square
// of the three in front of its king (when the king is not on the far side of
// its third rank); a side whose two castling states are both 0 loses 15.
void kingShelterTerm(const Position& pos, int gamePhase, int& score);

// End game only: each king gets half the sum of its file's and row's centre
// values, the sum rounded halves-to-even after each king.
void kingCentralisationTerm(const Position& pos, int gamePhase, int& score);

// Outside the opening, for the queen of `code` on (x, y): 14 less the file
// and row distance to the enemy king.
void queenTropismTerm(const Position& pos, int gamePhase, int x, int y, int code, int& score);

}  // namespace qv
