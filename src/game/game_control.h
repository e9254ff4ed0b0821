// The game-control state: who plays what, the move counter, the flags of the
// current pass, the last text typed, and the engine's time account.
#pragma once

#include <string>

#include "board/board.h"
#include "search/time_control.h"

namespace qv {

struct GameControl {
  // The colour the user moves (kWhite or kBlack); at every prompt it is the
  // side to move, and the engine plays the other one.
  int userSide = kWhite;
  // While the engine plays both colours (AUTO).
  bool autoPlay = false;
  // While moves are written to CHESS.LOG.
  bool logEnabled = true;
  // With black at the bottom of the board.
  bool boardFlipped = false;
  // Loop passes that applied a move (or a pass without one: SWAP, GO, AUTO).
  int moveNumber = 0;
  // The user's move in the user's list (1..count); 0 for none.
  int chosenMoveIndex = 0;
  // While the pass is to make the chosen move and let the engine answer.
  bool applyMove = true;
  // After a checkmate.
  bool gameOver = false;
  // The text of the last input field.
  std::string inputLine;
  // timePerMove, movesPerHour, engineTimeUsed, engineMoveCount.
  TimeAccount time;
};

}  // namespace qv
