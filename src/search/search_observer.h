// What the search reports while it runs: the depth line, the progress line of
// each finished root move, the best line whenever the root's score or best
// move changes, and each completed iteration.
#pragma once

#include <cstdint>
#include <span>

#include "board/board.h"

namespace qv {

// What a reported root score says of its line's first move.
enum class ScoreBound {
  // The move is finished (and every root move of depth 1 is): its score.
  kExact,
  // During the first root move of a deeper iteration, once its reply node
  // has a finished reply: the lowest of the finished replies, which the
  // replies still to come can only lower.
  kUpper,
  // Earlier during the first root move: the running score of a node further
  // down the line, no bound of the move's score.
  kRunning,
};

// showBestLine's inputs, given only when one of score, best entry and depth
// differs from the last display (of this engine, over all its searches).
struct BestLineReport {
  std::int16_t score = 0;        // nodeScore(1), the engine's point of view
  std::int16_t bestIndex = 0;    // nodeBestIndex(1)
  int depth = 0;                 // searchDepth
  std::span<const Move> line;    // row 1 of bestLines, plies 1..depth
  long long elapsedSeconds = 0;  // floor(clock - searchStartTime)
  ScoreBound bound = ScoreBound::kExact;
};

struct IterationReport {
  int depth = 0;                // the depth just completed
  std::int16_t score = 0;       // nodeScore(1)
  std::uint64_t nodeCount = 0;  // evaluations since the search began
  std::span<const Move> line;   // row 1 of bestLines, plies 1..depth
};

class SearchObserver {
 public:
  virtual ~SearchObserver() = default;
  // A new iteration starts at `depth` (2 and on; also one past the depth
  // limit), its root list reordered: the depth line with root move 1.
  virtual void depthStarted(int /*depth*/, int /*rootMoveCount*/, const Move& /*firstRootMove*/) {}
  // A root move is finished at depth 2 or more: the progress line names the
  // next root entry. After the last root move that is the slot past the end
  // of the list, whose move is whatever the slot holds.
  virtual void rootMoveFinished(int /*nextIndex*/, int /*rootMoveCount*/,
                                const Move& /*nextMove*/) {}
  // Root move `index` of `rootMoveCount` (1-based, in the order of this
  // iteration) starts at `depth`, at every depth including 1.
  virtual void rootMoveStarted(int /*depth*/, int /*index*/, int /*rootMoveCount*/,
                               const Move& /*move*/) {}
  // Called every few thousand evaluations, also inside depth 1 and inside a
  // long capture search, with the evaluations counted so far: for a
  // protocol's periodic progress line.
  virtual void searching(std::uint64_t /*nodeCount*/) {}
  virtual void bestLineChanged(const BestLineReport& /*report*/) {}
  // All root moves were searched at report.depth.
  virtual void iterationCompleted(const IterationReport& /*report*/) {}
};

}  // namespace qv
