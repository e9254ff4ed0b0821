// Positions for tests, built without the checks of the FEN setup so that a
// test can place any pieces it likes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "board/board.h"

namespace qv::test {

// A board from a FEN placement field (ranks 8 to 1), castling states 0 and no
// last move unless given; king squares found on it.
Position positionFromPlacement(std::string_view placement);

// A position from a full FEN through the FEN setup; fails the test if refused.
Position positionFromFen(std::string_view fen, int* sideToMove = nullptr);

// Moves of a list as engine-protocol texts, in list order.

std::vector<std::string> moveTexts(const qv::MoveList& moves);

// Reads tests/data/<name>.
std::string dataPath(std::string_view name);

}  // namespace qv::test
