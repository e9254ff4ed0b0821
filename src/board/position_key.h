// The 64-character text of a position's squares: the opening book's key and
// the start position that take-back replays from.
#pragma once

#include <string>
#include <string_view>

#include "board/board.h"

namespace qv {

// Squares a8..h8, a7..h7, ... a1..h1 as "PNBRQK" for white pieces, "pnbrqk"
// for black ones and "." for an empty square. Neither the side to move nor the
// state row is part of it.
std::string buildPositionKey(const Board& board);

// Writes rows 1..8 of `board` from a key; a character not in the table (or a
// key shorter than 64) gives an empty square. Row 9 is left alone.
void setSquaresFromKey(std::string_view key, Board& board);

}  // namespace qv
