/*
 * One scan serves both colours; white codes are positive, so a white queen lowers the score by
 * 900.
 */
#include "eval/material.h"

#include "eval/piece_values.h"

namespace qv {

void countMaterial(const Board& board, int& score) {
  for (int y = 1; y <= 8; ++y) {
    for (int x = 1; x <= 8; ++x) {
      const int p = board(x, y);
      if (p > 0) score -= pieceValue[static_cast<unsigned>(p)];
      if (p < 0) score += pieceValue[static_cast<unsigned>(-p)];
    }
  }
}

}  // namespace qv
