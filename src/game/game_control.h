// The game-control state: who plays what, the move counter, the flags of the
// current pass, the last text typed, and the engine's time account.
#pragma once

#include <cstdint>
#include <string>

#include "board/board.h"
#include "search/time_control.h"

namespace qv {

struct GameControl {
  // The colour the user moves (kWhite or kBlack); at every prompt it is the
  // side to move, and the engine plays the other one.
  std::int16_t userSide = kWhite;
  // 1 while the engine plays both colours (AUTO).
  std::int16_t autoPlay = 0;
  // 1 while moves are written to CHESS.LOG.
  std::int16_t logEnabled = 1;
  // 1 with black at the bottom of the board.
  std::int16_t boardFlipped = 0;
  // Loop passes that applied a move (or a pass without one: SWAP, GO, AUTO).
  std::int16_t moveNumber = 0;
  // The user's move in the user's list (1..count); 0 for none.
  std::int16_t chosenMoveIndex = 0;
  // 1 while the pass is to make the chosen move and let the engine answer.
  std::int16_t applyMove = 1;
  // 1 after a checkmate.
  float gameOver = 0.0f;
  // The text of the last input field.
  std::string inputLine;
  // timePerMove, movesPerHour, engineTimeUsed, engineMoveCount.
  TimeAccount time;
};

}  // namespace qv
