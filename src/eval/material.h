// The material balance.
#pragma once

#include "board/board.h"

namespace qv {

// countMaterial: adds pieceValue of every black piece and subtracts that of
// every white piece, kings included (black's point of view).
void countMaterial(const Board& board, int& score);

}  // namespace qv
