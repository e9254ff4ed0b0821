/*
 * One scan counts the engine's own pieces, and these counts with its castling states choose the
 * phase.
 */
#include "eval/game_phase.h"

#include "eval/piece_values.h"

namespace qv {

std::int16_t computeGamePhase(const Board& board, int userSide) {
  const bool engineBlack = userSide == kWhite;
  // Black codes are negative, so this makes the engine's pieces positive on either side.
  const int sign = engineBlack ? -1 : 1;
  const int backRank = engineBlack ? 1 : 8;
  int pieces = 0;
  int onBackRank = 0;
  for (int y = 1; y <= 8; ++y) {
    for (int x = 1; x <= 8; ++x) {
      const int p = board(x, y) * sign;
      if (p <= 0) continue;
      if (p != kPawn) ++pieces;
      if (y == backRank) ++onBackRank;
    }
  }
  std::int16_t phase = kMiddleGame;
  if (pieces > 4) phase = kMiddleGame;
  const bool mayCastle = engineBlack ? (board.stateCell(state::blackKingSideCastle) == 1 ||
                                        board.stateCell(state::blackQueenSideCastle) == 1)
                                     : (board.stateCell(state::whiteKingSideCastle) == 1 ||
                                        board.stateCell(state::whiteQueenSideCastle) == 1);
  if (onBackRank > 3 && mayCastle) phase = kOpening;
  // Tested last so that it overrides the opening: king, queen and two rooks at home count only 4.
  if (pieces < 5) phase = kEndGame;
  return phase;
}

}  // namespace qv
