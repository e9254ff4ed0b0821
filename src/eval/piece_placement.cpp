/*
 * Scores knights, bishops and rooks by scanning the board and, for bishops and rooks, walking rays
 * outward until a piece or the edge stops them. The two mobility methods return a count that is
 * never negative and has no colour; minorPieceTerm and rookTerm pass in the enemy king's square
 * and choose the sign. Knights are scored in place from their square.
 */
#include "eval/piece_placement.h"

#include "board/geometry.h"
#include "eval/eval_arithmetic.h"
#include "eval/piece_values.h"

namespace qv {

int bishopMobility(const Board& board, int gamePhase, int x, int y, int enemyKingX,
                   int enemyKingY) {
  const RayTables& rays = rayTables();
  int t = 0;
  for (int d = 1; d <= 4; ++d) {
    for (int s = 1; s <= 8; ++s) {
      const int tx = x + rays.dirX[kBishop][d][s];
      const int ty = y + rays.dirY[kBishop][d][s];
      if (!onBoard(tx, ty)) break;
      const int c = board(tx, ty);
      if (c == 0) ++t;
      // Comes before the stop at a piece, so a blocker in the zone still earns 2, while an empty
      // zone square earns 1 + 2 = 3.
      if (gamePhase > kOpening && inKingZone(tx, ty, enemyKingX, enemyKingY)) t += 2;
      if (c != 0) break;
    }
  }
  return t;
}

int rookMobility(const Board& board, int x, int y, int code, int enemyKingX, int enemyKingY) {
  const RayTables& rays = rayTables();
  int t = 0;
  for (int d = 1; d <= 4; ++d) {
    for (int s = 1; s <= 8; ++s) {
      const int tx = x + rays.dirX[kRook][d][s];
      const int ty = y + rays.dirY[kRook][d][s];
      if (!onBoard(tx, ty)) break;
      const int c = board(tx, ty);
      if (c == 0) ++t;
      if ((code > 0 && c < 0) || (code < 0 && c > 0)) ++t;
      if (inKingZone(tx, ty, enemyKingX, enemyKingY)) t += 2;
      // Each rook of a connected pair finds the other: with one empty square between them and no
      // king zone near, that ray gives each 1 + 3 = 4, together 8. Other pieces of its own colour
      // add nothing outside the zone.
      if (c == code) t += 3;
      if (c != 0) break;
    }
  }
  return t;
}

void minorPieceTerm(const Position& pos, int gamePhase, int& score) {
  const Board& b = pos.board;
  for (int y = 1; y <= 8; ++y) {
    for (int x = 1; x <= 8; ++x) {
      const int p = b(x, y);
      if (gamePhase == kOpening) {
        if ((p == -kKnight || p == -kBishop) && y == 1) score -= 4;
        if ((p == kKnight || p == kBishop) && y == 8) score += 4;
      }
      if (p == -kBishop) {
        score += bishopMobility(b, gamePhase, x, y, pos.whiteKingX, pos.whiteKingY);
      } else if (p == kBishop) {
        score -= bishopMobility(b, gamePhase, x, y, pos.blackKingX, pos.blackKingY);
      } else if (p == -kKnight) {
        int t = centreValue(x) + centreValue(y);
        // Both distances below 3 mean the 5 by 5 block centred on the enemy king.
        if (gamePhase == kEndGame && absolute(pos.whiteKingX - x) < 3 &&
            absolute(pos.whiteKingY - y) < 3) {
          t += 5;
        }
        // The home-rank cost falls from 4 in the opening to 2 here, and is gone in the end game.
        if (gamePhase == kMiddleGame && y == 1) t -= 2;
        score += t;
      } else if (p == kKnight) {
        int t = centreValue(x) + centreValue(y);
        if (gamePhase == kEndGame && absolute(pos.blackKingX - x) < 3 &&
            absolute(pos.blackKingY - y) < 3) {
          t += 5;
        }
        if (gamePhase == kMiddleGame && y == 8) t -= 2;
        score -= t;
      }
    }
  }
}

void rookTerm(const Position& pos, int gamePhase, int& score) {
  // rookMobility takes no phase, so this return is what keeps its zone bonus out of the opening.
  if (gamePhase == kOpening) return;
  const Board& b = pos.board;
  for (int y = 1; y <= 8; ++y) {
    for (int x = 1; x <= 8; ++x) {
      const int p = b(x, y);
      if (p == -kRook) {
        int t = rookMobility(b, x, y, p, pos.whiteKingX, pos.whiteKingY);
        // Black starts on row 1, so its seventh rank is row 7; white's is row 2.
        if (y == 7) t += 6;
        score += t;
      } else if (p == kRook) {
        int t = rookMobility(b, x, y, p, pos.blackKingX, pos.blackKingY);
        if (y == 2) t += 6;
        score -= t;
      }
    }
  }
}

}  // namespace qv
