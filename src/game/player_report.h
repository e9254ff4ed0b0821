// The player's status (platform/player_status.h) worked out from the game's
// state, once, for every back end.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "board/board.h"
#include "game/game_record.h"
#include "game/history.h"
#include "platform/player_status.h"

namespace qv {

// The state the status is worked out from.
struct ReportedGame {
  const MoveHistory* history = nullptr;
  const Board* savedBoard = nullptr;  // the position after the history's moves
  int userSide = kWhite;
  bool autoPlay = false;
  PlayerStatus::Phase phase = PlayerStatus::Phase::YourMove;
  // While the engine thinks.
  int depth = 0;
  std::string searching;
};

class PlayerReport {
 public:
  // The status: the player's colour (none under AUTO), the colour to move
  // (the history's), the phase (Over in place of the move field or the
  // engine's turn once the colour to move is mated or stalemated), the
  // result, the last move and every move in standard algebraic notation,
  // and the start position when it is not the standard one. The notice says
  // the player's new colour when it differs from the one of the last status.
  PlayerStatus status(const ReportedGame& game);

 private:
  // The moves of the last history seen, in SAN, and the result of the last
  // position seen: both change only with the game.
  MoveHistory sanHistory_;
  std::vector<std::string> san_;
  std::string startFen_;
  bool sanKnown_ = false;
  Board resultBoard_;
  int resultSide_ = -1;
  GameResult result_ = GameResult::Ongoing;
  std::optional<PlayerStatus::Colour> lastYou_;
};

}  // namespace qv
