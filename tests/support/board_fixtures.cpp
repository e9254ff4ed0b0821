/*
 * Turns FEN text into positions and move lists into text for the tests. Text the helpers cannot
 * use is recorded as a test failure, and the caller still gets a position back, so the test runs
 * on.
 */
#include "support/board_fixtures.h"

#include <gtest/gtest.h>

#include "board/attacks.h"
#include "board/fen.h"
#include "board/notation.h"
#include "board/piece_letters.h"

namespace qv::test {

Position positionFromPlacement(std::string_view placement) {
  Position pos;
  int x = 1;
  int y = 1;
  for (char c : placement) {
    if (c == '/') {
      x = 1;
      ++y;
    } else if (c >= '1' && c <= '8') {
      // A digit only moves x on, so a run past the eighth file shows up when a piece follows it.
      x += c - '0';
    } else {
      const int code = pieceCodeOfLetter(c);
      if (code == kEmpty || x > 8 || y > 8) {
        ADD_FAILURE() << "bad placement " << placement;
        return pos;
      }
      pos.board(x, y) = static_cast<std::int16_t>(code);
      ++x;
    }
  }
  findKings(pos);
  return pos;
}

Position positionFromFen(std::string_view fen, int* sideToMove) {
  std::string error;
  const auto setup = qv::positionFromFen(fen, &error);
  if (!setup) {
    // The caller's side stays unwritten on this path, so it keeps the value it was given before
    // the call.
    ADD_FAILURE() << "FEN refused: " << fen << ": " << error;
    return {};
  }
  if (sideToMove) *sideToMove = setup->sideToMove;
  return setup->position;
}

std::vector<std::string> moveTexts(const qv::MoveList& moves) {
  std::vector<std::string> texts;
  for (int i = 1; i <= moves.count; ++i) texts.push_back(uciMoveText(moves[i].move()));
  return texts;
}

std::string dataPath(std::string_view name) {
  return std::string(QV_TEST_DATA_DIR) + "/" + std::string(name);
}

}  // namespace qv::test
