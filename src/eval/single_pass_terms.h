// The positional terms of the evaluation from the piece sets: the same sums
// as kingShelterTerm, minorPieceTerm, pawnStructureTerm (with the queens'
// tropism), rookTerm and kingCentralisationTerm called in that order, taken
// piece by piece and set by set instead of a board scan per term.
#pragma once

#include "board/board.h"
#include "board/piece_sets.h"

namespace qv {

// The material balance (black's point of view) of the sets.
int materialBalance(const PieceSets& sets);

// Adds the positional terms to `score` (black's point of view); `sets` are
// the pieces of pos.board.
void addPositionalTerms(const Position& pos, int gamePhase, const PieceSets& sets, int& score);

}  // namespace qv
