// What the game or a tool asks of one search, and what it gets back.
#pragma once

#include <cstdint>
#include <optional>

#include "board/board.h"

namespace qv {

struct SearchLimits {
  int maxDepth = 10;        // the last depth that may start (1..kMaxSearchDepth)
  double timeBudget = 0.0;  // seconds; 0 = no time limit
};

// One engine move to think about.
struct SearchRequest {
  Board savedBoard;       // the position, state row included
  int userSide = kWhite;  // the engine plays 1 - userSide
  // The counts of whiteMoves and blackMoves as the game-end test left them:
  // with exactly one move for the engine only depth 1 is searched.
  int whiteMoveCount = 0;
  int blackMoveCount = 0;
  double searchStartTime = 0.0;  // host clock when the engine's turn began
  SearchLimits limits;
};

struct SearchResult {
  std::optional<Move> move;  // root entry 1 after the final reordering; none without a legal move
  std::int16_t score = 0;    // nodeScore(1)
  int searchDepth = 0;       // the depth the search stopped at (one past the last completed)
  std::uint64_t nodeCount = 0;  // evaluations
};

}  // namespace qv
