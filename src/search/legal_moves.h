// The full legal-move list of a search node from its piece sets: record for
// record what the board's generator writes (generateWhiteMoves /
// generateBlackMoves), the pinned pieces' moves and en passant tried on the
// board, the other pieces' moves in check answered from the check itself.
#pragma once

#include "board/board.h"
#include "search/search_node.h"

namespace qv {

// The board and king squares are left as they were.
void generateLegalMoves(SearchNode& node, int side, MoveList& moves);

// The same when the king squares name the side's only king: then returns
// true and tells whether that king is attacked; else returns false and
// lists nothing.
bool listLegalMoves(SearchNode& node, int side, MoveList& moves, bool& inCheck);

}  // namespace qv
