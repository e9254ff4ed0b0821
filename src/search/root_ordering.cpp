// Between iterations: the ordering line and the root list's new order.
#include <utility>

#include "search/engine.h"

namespace qv {

// With searchDepth 5, plies 1 to 4 are copied; buildPlyList looks up plies 2 to 4 of them at that
// depth.
void Engine::keepPreviousLine() {
  for (int k = 1; k <= state_.searchDepth - 1; ++k) walk_.previousLine[k] = walk_.bestLines[1][k];
}

// Bubble sort, highest score first; the strict comparison keeps equal scores in their order.
void Engine::sortRootMovesByScore() {
  PlyList& root = walk_.plyMoves[1];
  const int count = walk_.plyMoveCount[1];
  for (int pass = 1; pass <= count - 1; ++pass) {
    for (int j = 1; j <= count - pass; ++j) {
      if (walk_.rootScores[j + 1] > walk_.rootScores[j]) {
        std::swap(root[j], root[j + 1]);
        std::swap(walk_.rootScores[j], walk_.rootScores[j + 1]);
      }
    }
  }
}

void Engine::moveBestRootMoveFirst() {
  PlyList& root = walk_.plyMoves[1];
  const int best = walk_.nodeBestIndex[1];
  if (best >= 1) {
    const Move kept = root[best];
    for (int j = best; j >= 2; --j) root[j] = root[j - 1];
    root[1] = kept;
  }
  walk_.nodeBestIndex[1] = 1;
}

void Engine::reorderRootMoves() {
  // Kept on purpose: sorted by score before depth 2 only; later only the best move moves up.
  if (state_.searchDepth == 2) {
    sortRootMovesByScore();
    walk_.nodeBestIndex[1] = 1;
  } else {
    moveBestRootMoveFirst();
  }
}

}  // namespace qv
