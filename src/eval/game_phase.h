// The stage of the game the engine is in, fixed once per search.
#pragma once

#include <cstdint>

#include "board/board.h"

namespace qv {

// Counts only the engine's pieces (black when userSide is 0): the end game
// once it has at most four pieces other than pawns, king included; otherwise
// the opening while more than three of its pieces stand on its back rank and
// one of its castling states is still 1; otherwise the middle game.
std::int16_t computeGamePhase(const Board& board, int userSide);

}  // namespace qv
