// Checks of a game as it stands between two of its steps (a key read, the
// start of a pass), for the fuzz target of the game's keys and the self-play
// soak (no GoogleTest). Each returns the first fault it finds, or empty.
#pragma once

#include <string>

#include "board/board.h"
#include "game/game.h"
#include "game/history.h"

namespace qv::test {

// The history's start position after all its half-moves but the last
// `dropped` ones.
Board replayHistory(const MoveHistory& history, int dropped = 0);

// The accepted position (savedBoard): piece codes only, inside a border of
// zeros; castling states 0, 1 or 2, last-move cells 0..8. The history
// replays from its start to it; each colour has as many kings as at the
// history's start (no move takes or makes one); and the side that made the
// last half-move, when it has one king, does not stand in check.
std::string acceptedPositionProblem(const Game& game);

// The last half-move of the history is one of the legal moves of the
// position before it (the board's generator after a king scan, as for every
// move the user types), for the colour whose piece made it.
std::string lastMoveProblem(const Game& game);

// The working board equals the accepted one (what every key read sees).
std::string workingBoardProblem(const Game& game);

// The user's move list (the one a typed move is matched against) holds what
// a fresh generation on the accepted position gives, as many moves as perft
// of depth 1 counts; when the user's colour has one king (without one, the
// generator tests the square its king stood on last).
std::string userMoveListProblem(const Game& game);

}  // namespace qv::test
