/*
 * Adds king-related amounts straight into the caller's running sum, black's gains positive and
 * white's negative. The phase decides which term acts: shelter stops at the end game,
 * centralisation starts there, and queen closeness counts from the middle game on. Castling is
 * read from the board's state cells, not from the king's square.
 */
#include "eval/king_terms.h"

#include "eval/eval_arithmetic.h"
#include "eval/piece_values.h"

namespace qv {

void kingShelterTerm(const Position& pos, int gamePhase, int& score) {
  if (gamePhase == kEndGame) return;
  const Board& b = pos.board;
  if (b.stateCell(state::whiteKingSideCastle) == 2 ||
      b.stateCell(state::whiteQueenSideCastle) == 2) {
    score -= 10;
    const int kx = pos.whiteKingX;
    const int ky = pos.whiteKingY;
    // A castled white king on (7, 8) behind three occupied squares leaves -10; three empty ones
    // make it +20.
    if (ky > 2) {
      if (b(kx, ky - 1) == 0) score += 10;
      if (kx > 1 && b(kx - 1, ky - 1) == 0) score += 10;
      if (kx < 8 && b(kx + 1, ky - 1) == 0) score += 10;
    }
  }
  if (b.stateCell(state::blackKingSideCastle) == 2 ||
      b.stateCell(state::blackQueenSideCastle) == 2) {
    score += 10;
    const int kx = pos.blackKingX;
    const int ky = pos.blackKingY;
    if (ky < 7) {
      if (b(kx, ky + 1) == 0) score -= 10;
      if (kx > 1 && b(kx - 1, ky + 1) == 0) score -= 10;
      if (kx < 8 && b(kx + 1, ky + 1) == 0) score -= 10;
    }
  }
  if (b.stateCell(state::whiteKingSideCastle) == 0 &&
      b.stateCell(state::whiteQueenSideCastle) == 0) {
    score += 15;
  }
  if (b.stateCell(state::blackKingSideCastle) == 0 &&
      b.stateCell(state::blackQueenSideCastle) == 0) {
    score -= 15;
  }
}

void kingCentralisationTerm(const Position& pos, int gamePhase, int& score) {
  if (gamePhase != kEndGame) return;
  // Rounding works on the whole sum, so the order matters: with centre sums of 7 for both kings,
  // 11 becomes 14, then 10.
  score = addHalvesRoundedToEven(score, centreValue(pos.blackKingX) + centreValue(pos.blackKingY));
  score =
      addHalvesRoundedToEven(score, -(centreValue(pos.whiteKingX) + centreValue(pos.whiteKingY)));
}

void queenTropismTerm(const Position& pos, int gamePhase, int x, int y, int code, int& score) {
  if (gamePhase == kOpening) return;
  if (code == -kQueen) {
    score += 14 - absolute(pos.whiteKingX - x) - absolute(pos.whiteKingY - y);
  } else if (code == kQueen) {
    score -= 14 - absolute(pos.blackKingX - x) - absolute(pos.blackKingY - y);
  }
}

}  // namespace qv
