// showBestLine: reports the root's score, best entry, depth and line when one
// of them differs from the last report.
#include <cmath>

#include "search/engine.h"

namespace qv {

void Engine::showBestLine() {
  const std::int16_t score = walk_.nodeScore[1];
  const std::int16_t best = walk_.nodeBestIndex[1];
  const std::int16_t depth = state_.searchDepth;
  // Kept on purpose: the memory outlives the search, so a turn's first report may be skipped.
  if (score == shown_.lastShownScore && best == shown_.lastShownBestIndex &&
      depth == shown_.lastShownDepth) {
    return;
  }
  BestLineReport report;
  report.score = score;
  report.bestIndex = best;
  report.depth = depth;
  report.line =
      std::span<const Move>(walk_.bestLines[1].data() + 1, static_cast<std::size_t>(depth));
  report.elapsedSeconds =
      static_cast<long long>(std::floor(host_->clock() - state_.searchStartTime));
  report.bound = rootScoreBound();
  observer_->bestLineChanged(report);
  shown_.lastShownScore = score;
  shown_.lastShownBestIndex = best;
  shown_.lastShownDepth = depth;
}

ScoreBound Engine::rootScoreBound() const {
  const int depth = state_.searchDepth;
  if (depth == 1 || walk_.plyMoveIndex[1] > 1) return ScoreBound::kExact;
  // On the first root move the root's score is copied from the first node
  // down the line of first moves that has a finished move (the leaf's node
  // at the deepest ply): the reply node's lowest so far is a bound of the
  // root move; an engine node's highest so far, or a node further down, is
  // none.
  int p = 2;
  while (p < depth && walk_.plyMoveIndex[p] <= 1) ++p;
  return p == 2 ? ScoreBound::kUpper : ScoreBound::kRunning;
}

}  // namespace qv
