/*
 * Takes a game back by replay rather than by undoing: the start position is stored once,
 * half-moves are appended after it, and a take-back restores the start and makes the remaining
 * ones again.
 */
#include "game/history.h"

#include "board/attacks.h"
#include "board/make_move.h"
#include "board/position_key.h"

namespace qv {

void startHistory(MoveHistory& history, const Board& board) {
  history.startPositionKey = buildPositionKey(board);
  for (int cell = 1; cell <= 8; ++cell) {
    history.startStateRow[static_cast<std::size_t>(cell - 1)] = board.stateCell(cell);
  }
  history.moveHistory.clear();
}

void appendHistory(MoveHistory& history, const Move& move) {
  history.moveHistory.push_back(move);
}

bool takeBackLastMove(MoveHistory& history, Position& pos) {
  if (history.moveHistory.empty()) return false;
  history.moveHistory.pop_back();
  setSquaresFromKey(history.startPositionKey, pos.board);
  for (int cell = 1; cell <= 8; ++cell) {
    pos.board.stateCell(cell) = history.startStateRow[static_cast<std::size_t>(cell - 1)];
  }
  // The squares were replaced wholesale, so the king squares are found again before the replay.
  findKings(pos);
  for (const Move& move : history.moveHistory) makeMove(pos, move);
  return true;
}

}  // namespace qv
