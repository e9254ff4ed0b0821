// The literal move generator and attack tests: every candidate move is made
// on the board and the king square walked with the probe rays. Kept as the
// oracle the fast generator is compared against, record by record.
#pragma once

#include "board/board.h"

namespace qv::reference {

bool isWhiteKingAttacked(Position& pos);
bool isBlackKingAttacked(Position& pos);

void generateWhiteMoves(Position& pos, MoveList& whiteMoves);
void generateBlackMoves(Position& pos, MoveList& blackMoves);

inline void generateMoves(Position& pos, int side, MoveList& moves) {
  if (side == kWhite) {
    reference::generateWhiteMoves(pos, moves);
  } else {
    reference::generateBlackMoves(pos, moves);
  }
}

bool tryWhiteMove(Position& pos, const Move& move);
bool tryBlackMove(Position& pos, const Move& move);

}  // namespace qv::reference
