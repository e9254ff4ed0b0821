// Writing games as PGN, the form other chess programs read.
#pragma once

#include <string>

#include "board/pgn_game.h"

namespace qv {

// The game in PGN's export form, ready to be appended to a PGN file:
// - the Seven Tag Roster (Event, Site, Date, Round, White, Black, Result, in
//   that order), each value taken from the game's tags, else "?" (the date
//   "????.??.??"), Result from the game's result ("*" unless it is one of the
//   four results);
// - SetUp "1" and FEN when the game does not start from the standard start
//   position;
// - the game's other tags in their order (those whose names are letters,
//   digits and underscores);
// - a blank line, the movetext and a blank line. The movetext numbers the
//   moves ("1. e4 e5", "1... e5" first for a game that starts with black to
//   move), gives each its check or mate sign, ends with the result and is
//   cut into lines of at most 79 characters.
// A tag value's backslashes and quotes are escaped and any control
// character in it becomes a blank. Moves from the first that is not legal
// where it stands are left out.
std::string pgnText(const PgnGame& game);

}  // namespace qv
