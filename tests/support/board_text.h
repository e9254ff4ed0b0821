// Boards and positions as text for the messages of failed checks, and piece
// counts (no GoogleTest).
#pragma once

#include <string>

#include "board/board.h"

namespace qv::test {

// The position key of the squares and the eight state cells.
std::string describeBoard(const Board& board);

// The same and the king squares.
std::string describePosition(const Position& pos);

// A move record's squares, capture and special code.
std::string describeRecord(const MoveRecord& record);

// Number of squares holding `code`.
int countOf(const Board& board, int code);

}  // namespace qv::test
