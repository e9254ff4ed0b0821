/*
 * Stores a game as its start position and the moves since, and reaches an earlier position by
 * replay instead of by undoing. startHistory packs the board into a key and a state row, and
 * historyStartBoard unpacks them again.
 */
#include "game/history.h"

#include "board/attacks.h"
#include "board/make_move.h"
#include "board/position_key.h"

namespace qv {

void startHistory(MoveHistory& history, const Board& board, int sideToMove) {
  history.startPositionKey = buildPositionKey(board);
  // State cells count from 1 and the array from 0, so cell 8 goes to index 7.
  for (int cell = 1; cell <= 8; ++cell) {
    history.startStateRow[static_cast<std::size_t>(cell - 1)] = board.stateCell(cell);
  }
  history.startSide = sideToMove;
  history.moveHistory.clear();
}

Board historyStartBoard(const MoveHistory& history) {
  Board board;
  setSquaresFromKey(history.startPositionKey, board);
  for (int cell = 1; cell <= 8; ++cell) {
    board.stateCell(cell) = history.startStateRow[static_cast<std::size_t>(cell - 1)];
  }
  return board;
}

void appendHistory(MoveHistory& history, const Move& move) {
  history.moveHistory.push_back(move);
}

bool takeBackLastMove(MoveHistory& history, Position& pos) {
  if (history.moveHistory.empty()) return false;
  history.moveHistory.pop_back();
  // Rows 1..9 only: the cells around them are 0 on every board.
  pos.board = historyStartBoard(history);
  findKings(pos);
  // After five half-moves, the first four are played again here.
  for (const Move& move : history.moveHistory) makeMove(pos, move);
  return true;
}

}  // namespace qv
