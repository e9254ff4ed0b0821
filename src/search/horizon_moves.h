// The moves the horizon search looks at, generated without the quiet moves
// it would skip: the captures (en passant included) and queen promotions of
// the full legal list in its order, or the only legal move.
#pragma once

#include "board/board.h"
#include "eval/board_occupancy.h"
#include "search/search_node.h"

namespace qv {

struct HorizonCandidates {
  // The legal moves of the side, counted up to two: 0, 1, or 2 for two or more.
  int legalCount = 0;
  // With two or more legal moves, the legal captures and queen promotions in
  // the generators' record order; with exactly one, that move; with none,
  // nothing. Each record as the generator writes it.
  MoveList moves;
  // The squares occupied when the list was made, and whether the side's king
  // square was attacked then.
  Occupancy occupancy;
  bool inCheck = false;
};

// What buildHorizonList needs of the legal moves of `side` on `pos`; the
// board and king squares are left as they were. `inCheck` is the attack test
// of the side's king when the caller knows it (1 attacked, 0 not), else -1.
void generateHorizonCandidates(Position& pos, int side, HorizonCandidates& out, int inCheck = -1);

// The same for a search node, from its piece sets where it can.
void generateHorizonCandidates(SearchNode& node, int side, HorizonCandidates& out);

// The full legal-move list of `side`, record for record what the board's
// generator writes (generateWhiteMoves / generateBlackMoves), found with the
// same pins and check evasions instead of a trial per move.
void generateLegalMoves(Position& pos, int side, MoveList& moves);

}  // namespace qv
