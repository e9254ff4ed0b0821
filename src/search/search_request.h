// What the game or a tool asks of one search, and what it gets back.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "board/board.h"
#include "search/search_root.h"

namespace qv {

struct SearchLimits {
  int maxDepth = 10;        // the last depth that may start (1..kMaxSearchDepth)
  double timeBudget = 0.0;  // seconds; 0 = no time limit
  // Seconds after searchStartTime past which no sweep starts, whatever the
  // time rule grants; inside a sweep, at any depth, the search ends at the
  // next abort poll once it has passed. 0 = none. A protocol's game clock
  // sets it so that no extension runs past the clock.
  double hardTimeLimit = 0.0;
  // The root moves to search (a protocol's searchmoves, or the lines still
  // wanted after the best ones), in any order: the root list keeps its own
  // (keepRootMoves); empty = every legal move. A move not legal at the root
  // is passed over; when none is legal, every legal move is searched.
  std::vector<Move> rootMoves;
  // Stop once this many evaluations are counted, also inside depth 1; 0 =
  // none. The search makes exactly this many then (or fewer when it ends
  // before), and plays the best root move scored so far.
  std::uint64_t nodeLimit = 0;
  // Stop once a mate in this many moves (or fewer) for the engine is found,
  // in moves as the best-line display counts them ((depth + 1) / 2); then at
  // once, also in the middle of depth 1. 0 = no such limit (a found mate
  // stops the search as always, from depth 2 on).
  int mateLimit = 0;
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

// The request for the side to move of `root` (the engine plays it, so
// userSide is the other colour), both move lists counted as the game-end test
// leaves them, with `maxDepth` and no time limit; searchStartTime is left 0.
SearchRequest searchRequestFor(const SearchRoot& root, int maxDepth);

// The same for the root of `position` with `sideToMove` to move.
SearchRequest searchRequestForSideToMove(const Position& position, int sideToMove, int maxDepth);

struct SearchResult {
  // Root entry 1 after the final reordering; none without a legal move. After
  // a search ended inside depth 1 that is the best root move scored so far,
  // or the first one when none was.
  std::optional<Move> move;
  std::int16_t score = 0;       // nodeScore(1)
  int searchDepth = 0;          // the depth the search stopped at (one past the last completed)
  std::uint64_t nodeCount = 0;  // evaluations
};

}  // namespace qv
