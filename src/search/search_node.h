// A position of the search's own: the board with its king squares, the same
// pieces as bit sets, and their material balance, all made to follow each
// move together.
#pragma once

#include "board/board.h"
#include "board/piece_sets.h"

namespace qv {

struct SearchNode {
  Position pos;
  PieceSets sets;    // the pieces of pos.board
  int material = 0;  // black's piece values less white's (kings included)
};

SearchNode searchNodeOf(const Position& pos);

// makeMove on node.pos, with the sets and the material following it.
void makeNodeMove(SearchNode& node, const Move& move);

}  // namespace qv
