#include "search/engine.h"

#include <algorithm>

#include "board/attacks.h"
#include "board/movegen.h"
#include "eval/game_phase.h"
#include "eval/piece_values.h"

namespace qv {

void Engine::recordEvaluation(const SearchNode& node, LazyBound lazy) {
  records_->push_back(
      EvaluationRecord{node.pos, node.sets, node.material, lazy, eval_.gamePhase, state_.userSide});
}

void Engine::checkpoint() {
  const std::uint64_t count = eval_.nodeCount;
  if (state_.nodeLimit != 0 && count >= state_.nodeLimit) throw Aborted{};
  if (count % kAbortPollInterval == 0) {
    observer_->searching(count);
    if (mustEndNow()) throw Aborted{};
  }
  // Moves to the next multiple of the interval, or to the node limit if that is nearer. If the
  // interval were 1000, a count of 2000 would give 3000, and a limit of 2500 would bring it down
  // to 2500.
  nextCheckpoint_ = (count / kAbortPollInterval + 1) * kAbortPollInterval;
  if (state_.nodeLimit != 0 && state_.nodeLimit < nextCheckpoint_) {
    nextCheckpoint_ = state_.nodeLimit;
  }
}

bool Engine::mustEndNow() {
  if (host_->abortRequested()) return true;
  const bool depthOne = state_.searchDepth == 1;
  // From depth 2 on the budget is left to stopRuleFires, where the time rule can extend it.
  const bool budgetCounts = depthOne && state_.timeBudget != 0.0;
  if (state_.hardTimeLimit > 0.0 || budgetCounts) {
    const double elapsed = host_->clock() - state_.searchStartTime;
    if (state_.hardTimeLimit > 0.0 && elapsed > state_.hardTimeLimit) return true;
    if (budgetCounts && elapsed > state_.timeBudget) return true;
  }
  // A depth 1 that reaches a poll is a long one: the stop key ends it now,
  // also when it was pressed before depth 1 began.
  return depthOne && (state_.stopPending || host_->stopRequested());
}

SearchResult Engine::think(const SearchRequest& request, SearchHost& host,
                           SearchObserver& observer) {
  host_ = &host;
  observer_ = &observer;
  state_.userSide = request.userSide;
  state_.searchStartTime = request.searchStartTime;
  state_.timeBudget = request.limits.timeBudget;
  state_.hardTimeLimit = request.limits.hardTimeLimit;
  state_.rootMoves = request.limits.rootMoves;
  state_.nodeLimit = request.limits.nodeLimit;
  state_.mateLimit = request.limits.mateLimit;
  savedBoard_ = request.savedBoard;

  resetWalk();
  state_.maxSearchDepth =
      static_cast<std::int16_t>(std::clamp(request.limits.maxDepth, 1, kMaxSearchDepth));
  state_.searchDepth = 1;
  eval_.nodeCount = 0;
  nextCheckpoint_ = kAbortPollInterval;
  if (state_.nodeLimit != 0 && state_.nodeLimit < nextCheckpoint_) {
    nextCheckpoint_ = state_.nodeLimit;
  }
  noMoves_ = NoMoves{};
  state_.timeRule = TimeRuleState{};
  state_.stopPending = false;

  // A square whose code is no piece's is left out of the piece sets, and its
  // moves' gain has no rank: such boards have their lists made whole.
  usualBoard_ = std::all_of(savedBoard_.cells.begin(), savedBoard_.cells.begin() + 90,
                            [](std::int16_t code) { return code >= -kKing && code <= kKing; });
  stagedDeepest_ = false;

  Position root;
  root.board = savedBoard_;
  findKings(root);
  pathPositions_[1] = searchNodeOf(root);
  validPlies_ = 1;
  // Kept on purpose: the phase is fixed for the whole search, from the root.
  eval_.gamePhase = computeGamePhase(savedBoard_, state_.userSide);

  const int engineSide = otherSide(state_.userSide);
  const int engineListCount =
      engineSide == kBlack ? request.blackMoveCount : request.whiteMoveCount;
  // Kept on purpose: one legal move is searched to depth 1 only (the panel still shows depth 2).
  if (engineListCount == 1) state_.maxSearchDepth = 1;

  // Without a legal move there is nothing to search and nothing to play.
  generateMoves(root, engineSide, generated_);
  if (generated_.count == 0) {
    host_ = nullptr;
    observer_ = nullptr;
    return SearchResult{std::nullopt, walk_.nodeScore[1], state_.searchDepth, eval_.nodeCount};
  }

  try {
    while (state_.searchDepth <= state_.maxSearchDepth) {
      if (stopRuleFires()) break;
      searchSweep();
      if (walk_.plyMoveIndex[1] > walk_.plyMoveCount[1]) nextIteration();
    }
  } catch (const Aborted&) {
    // Ended at once: the tables hold what was searched up to here.
  }
  // Kept on purpose: a stop by time or the space bar during depth 2 plays the best depth-1 move.
  // The move to play goes to the front of the root list. After an end during
  // depth 2 that is the best depth-1 move, unless depth 2 has found a mate:
  // that root move is played, as after any other depth.
  if (state_.searchDepth == 2 && mateFound()) {
    moveBestRootMoveFirst();
  } else {
    reorderRootMoves();
  }

  host_ = nullptr;
  observer_ = nullptr;
  return SearchResult{walk_.plyMoves[1][1], walk_.nodeScore[1], state_.searchDepth,
                      eval_.nodeCount};
}

bool Engine::stopRuleFires() {
  if (state_.searchDepth > 1 && (state_.timeBudget != 0.0 || state_.hardTimeLimit > 0.0)) {
    const double elapsed = host_->clock() - state_.searchStartTime;
    if (state_.timeBudget != 0.0 && timeRuleStops(state_.timeRule, elapsed, state_.timeBudget,
                                                  state_.searchDepth, walk_.nodeScore[1])) {
      return true;
    }
    // The hard limit caps whatever extension the time rule has granted.
    if (state_.hardTimeLimit > 0.0 && elapsed > state_.hardTimeLimit) return true;
  }
  if (mateFound()) return true;
  // A space counts once depth 1 is complete, however early it was pressed.
  if (host_->stopRequested()) state_.stopPending = true;
  return state_.stopPending && state_.searchDepth > 1;
}

void Engine::nextIteration() {
  const int depth = state_.searchDepth;
  observer_->iterationCompleted(IterationReport{
      depth, walk_.nodeScore[1], eval_.nodeCount,
      std::span<const Move>(walk_.bestLines[1].data() + 1, static_cast<std::size_t>(depth))});
  walk_.plyMoveIndex[1] = 1;
  ++state_.searchDepth;
  // The index now points at the first root move again, so the cached positions below the root no
  // longer count as matching; the root itself still does.
  validPlies_ = 1;
  keepPreviousLine();
  reorderRootMoves();
  // Kept on purpose: shown also for a depth past the limit (DEPTH=11, or 2 after one legal move).
  observer_->depthStarted(state_.searchDepth, walk_.plyMoveCount[1], walk_.plyMoves[1][1]);
  // Kept for timeRuleStops, which gets it together with the current root score.
  state_.timeRule.lastIterationScore = walk_.nodeScore[1];
}

}  // namespace qv
