/*
 * Writes boards, positions and move records on one line each, so that a failure message can hold
 * them whole. The position text is the board text with the king squares added.
 */
#include "support/board_text.h"

#include <sstream>

#include "board/position_key.h"

namespace qv::test {

std::string describeBoard(const Board& board) {
  std::ostringstream out;
  out << buildPositionKey(board) << " state";
  for (int cell = 1; cell <= 8; ++cell) out << ' ' << board.stateCell(cell);
  return out.str();
}

std::string describePosition(const Position& pos) {
  std::ostringstream out;
  out << describeBoard(pos.board) << " kings " << pos.whiteKingX << ',' << pos.whiteKingY << ' '
      << pos.blackKingX << ',' << pos.blackKingY;
  return out.str();
}

std::string describeRecord(const MoveRecord& r) {
  std::ostringstream out;
  out << '(' << r.fromX << ',' << r.fromY << ")-(" << r.toX << ',' << r.toY << ") captured "
      << r.captured << " code " << r.specialCode;
  return out.str();
}

int countOf(const Board& board, int code) {
  int n = 0;
  for (int y = 1; y <= 8; ++y) {
    // The comparison adds 1 for a match and 0 otherwise. Codes are signed by colour, so one call
    // counts the pieces of one colour only.
    for (int x = 1; x <= 8; ++x) n += board(x, y) == code;
  }
  return n;
}

}  // namespace qv::test
