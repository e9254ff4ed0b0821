// The openings a match's games start from, read from a file: one a line, a
// position in FEN (or EPD: its first four fields, anything after them that
// is not the two move counters left out) or a line of moves from the start
// position in the engine-protocol form (e2e4 e7e5 g1f3, move numbers
// allowed). "#" starts a comment; lines without a position or moves are
// skipped. Each opening is played twice, once with each colour.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qv::bench {

struct Opening {
  std::string fen;                 // the game's start position, whole FEN
  std::vector<std::string> moves;  // played from there before the engines move
  int quietPlies = 0;              // the FEN's plies since a capture or pawn move
};

// The openings of `lines`; on a faulty line nothing, with `error` naming
// the line ("LINE: illegal move 'e2e5'").
std::optional<std::vector<Opening>> readOpenings(const std::vector<std::string>& lines,
                                                 std::string* error);

// The openings used without a file: forty lines of four to six plies.
std::vector<Opening> defaultOpenings();

// The opening of game `game` (1 on): games 2k-1 and 2k share opening k,
// taken in turn.
const Opening& openingOfGame(const std::vector<Opening>& openings, int game);

}  // namespace qv::bench
