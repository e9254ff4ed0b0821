// GAME.SAV: a game's state as text, written after every change so that the
// web page can resume the game after a reload.
//
// The first line names the format and its version; every other line is a
// word and its values:
//
//   QUORVANTEL GAME 1
//   board <64 squares as a position key> <the 8 cells of the state row>
//   you white|black
//   auto 0|1
//   flip 0|1
//   number <moveNumber>
//   time <timePerMove> <movesPerHour> <engineTimeUsed> <engineMoveCount>
//   start <64 squares> <8 state cells> white|black
//   moves <fx fy tx ty special as five digits, one group a half-move> ...
//   turn user|engine
//   outline <x y as two digits>|-
//   began <mm-dd-yyyy> <hh:mm:ss>
//
// Words the reader does not know are passed over, so that a later version
// may add some.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "board/board.h"
#include "game/history.h"
#include "search/time_control.h"
#include "ui/board_drawing.h"

namespace qv {

inline constexpr const char* kSavedGameFile = "GAME.SAV";
inline constexpr const char* kSavedGameHeader = "QUORVANTEL GAME 1";
// More than any saved game takes: a larger file is refused unread.
inline constexpr std::size_t kSavedGameLimit = 1 << 20;

struct SavedGame {
  Board savedBoard;
  int userSide = kWhite;
  bool autoPlay = false;
  bool boardFlipped = false;
  int moveNumber = 0;
  TimeAccount time;
  MoveHistory history;
  // The engine moves next (the user's move has been made and logged).
  bool engineToMove = false;
  // The square outlined on the page for the engine's last move, if any.
  std::optional<BoardSquare> outline;
  // When the game began: the date as mm-dd-yyyy and the time as hh:mm:ss.
  std::string startDate;
  std::string startTime;

  bool operator==(const SavedGame&) const = default;
};

std::vector<std::string> savedGameLines(const SavedGame& game);

// The game of GAME.SAV's lines, or nothing (with the reason in `error`) for
// text that is not a whole saved game of this version, holds a value out of
// its range, or whose moves do not lead from its start position to its
// board.
std::optional<SavedGame> readSavedGame(const std::vector<std::string>& lines,
                                       std::string* error = nullptr);

}  // namespace qv
