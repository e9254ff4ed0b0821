// The game's move history: the position it started from and every half-move
// since, which take-back replays.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "board/board.h"

namespace qv {

struct MoveHistory {
  // The squares of the position the history starts from, and its state row
  // (castling states and last move), so that a replay rebuilds the position
  // exactly.
  std::string startPositionKey;
  std::array<std::int16_t, 8> startStateRow{};
  // The colour to move in that position.
  int startSide = kWhite;
  // Every half-move since, oldest first. The whole game is kept, however
  // long, so take-back never rebuilds a position that did not occur.
  std::vector<Move> moveHistory;

  int historyCount() const { return static_cast<int>(moveHistory.size()); }
  // The colour to move after the half-moves of the history.
  int sideToMove() const { return historyCount() % 2 == 0 ? startSide : otherSide(startSide); }

  bool operator==(const MoveHistory&) const = default;
};

// Makes `board` (rows 1..9), with `sideToMove` to move, the start of a new
// history.
void startHistory(MoveHistory& history, const Board& board, int sideToMove = kWhite);

// The start position of the history: its squares and state row.
Board historyStartBoard(const MoveHistory& history);

void appendHistory(MoveHistory& history, const Move& move);

// Drops the last half-move and rebuilds `pos` from the start position and
// the half-moves before it (squares, state row, king squares). False, with
// nothing changed, when the history is empty.
bool takeBackLastMove(MoveHistory& history, Position& pos);

}  // namespace qv
