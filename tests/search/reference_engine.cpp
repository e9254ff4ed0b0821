// The search exactly as its rules are written, step by step, each step
// named in the words of docs/engine.md: every sweep restarts from the root
// and replays the line, every horizon pass restarts from the leaf copy,
// every list is a full generation by the literal generator, every sort the
// exchange sort. The reference the production search is compared with,
// event by event.
#include "search/reference_engine.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "board/attacks.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/reference_movegen.h"
#include "eval/game_phase.h"
#include "eval/piece_values.h"
#include "search/reference_eval.h"

namespace qv::reference {

// ---- iterative deepening and the stop rules

namespace {

// The move lists and king tests. At the root, where the production engine
// uses the board's generator and attack test, those of the literal generator
// (every candidate made on the board, the king square looked at along its
// lines, its knight jumps and its pawn squares); below the root and in the
// horizon search, where the production engine has generators and attack
// tests of its own, the board's (the literal ones there make the
// differential checks some three times slower).
void listMoves(Position& pos, int side, MoveList& moves, bool atRoot) {
  if (atRoot) {
    reference::generateMoves(pos, side, moves);
  } else {
    qv::generateMoves(pos, side, moves);
  }
}

bool kingAttacked(Position& pos, int side, bool atRoot) {
  if (!atRoot) return qv::isKingAttacked(pos, side);
  return side == kWhite ? reference::isWhiteKingAttacked(pos) : reference::isBlackKingAttacked(pos);
}

// The integer nearest to v, halves to the even neighbour (the default
// rounding of the floating-point unit).
double nearest(double v) {
  return std::nearbyint(v);
}

// The time rule, with the extension granted once per search for a
// score that has dropped since the last iteration. A budget in whole
// seconds is the game's and gets a whole-second half; a fractional one (a
// host's own) keeps its exact half.
bool timeIsUp(TimeRuleState& rule, double elapsed, double timePerMove, int searchDepth,
              int rootScore) {
  if (searchDepth == 1 || timePerMove == 0.0) return false;
  if (elapsed <= timePerMove) return false;
  // How far the root score has moved since the last iteration.
  rule.scoreChange = rootScore - rule.lastIterationScore;
  // Past the budget with a score that has not dropped: the search stops.
  if (rule.scoreChange > -0.2) return true;
  // The extension, granted once, by the drop: 20 to 50 half the budget, 51 to
  // 80 twice the budget, more than 80 ten times (the last matching test wins).
  if (rule.timeExtension == 0.0) {
    double half = timePerMove * 0.5;
    if (std::floor(timePerMove) == timePerMove) half = nearest(half);
    if (rule.scoreChange < -19) rule.timeExtension = half;
    if (rule.scoreChange < -50) rule.timeExtension = timePerMove * 2.0;
    if (rule.scoreChange < -80) rule.timeExtension = timePerMove * 10.0;
  }
  // Past the budget and its extension: the search stops.
  return elapsed > timePerMove + rule.timeExtension;
}

}  // namespace

int Engine::sideAtPly(int ply) const {
  // Black moves at ply p when userSide + p is odd, so ply 1 is the engine's.
  return (state_.userSide + ply) % 2 == 1 ? kBlack : kWhite;
}

std::int16_t Engine::evaluateBoard() {
  // The flags set by the last list build are read and cleared.
  const NoMoves noMoves = noMoves_;
  noMoves_ = NoMoves{};
  const std::int16_t score =
      reference::evaluate(board_, state_.userSide, eval_,
                          LazyBound{walk_.plyMoveIndex[1], walk_.nodeScore[1]}, noMoves);
  afterEvaluation();
  return score;
}

// After every evaluation the node limit; every kAbortPollInterval
// evaluations the progress event and the polls that end the search at once.
void Engine::afterEvaluation() {
  const std::uint64_t evaluations = eval_.nodeCount;
  const bool limitReached = state_.nodeLimit > 0 && evaluations >= state_.nodeLimit;
  if (limitReached) throw Aborted{};
  if (evaluations % kAbortPollInterval == 0) {
    observer_->searching(evaluations);
    if (mustEndNow()) throw Aborted{};
  }
}

// The polls of a long search: the host's abort; the hard time limit; and
// during depth 1, which no stop rule can end, its time budget and the stop
// key (a space pressed before depth 1 began included).
bool Engine::mustEndNow() {
  if (host_->abortRequested()) return true;
  const bool inDepthOne = state_.searchDepth == 1;
  const bool hardLimit = state_.hardTimeLimit > 0.0;
  const bool depthOneBudget = inDepthOne && state_.timeBudget != 0.0;
  if (hardLimit || depthOneBudget) {
    const double elapsed = host_->clock() - state_.searchStartTime;
    if (hardLimit && elapsed > state_.hardTimeLimit) return true;
    if (depthOneBudget && elapsed > state_.timeBudget) return true;
  }
  if (!inDepthOne) return false;
  if (state_.stopPending) return true;
  return host_->stopRequested();
}

SearchResult Engine::think(const SearchRequest& request, SearchHost& host,
                           SearchObserver& observer) {
  // The position, the sides and the start of the clock, as the game hands
  // them over, and the limits of this search.
  savedBoard_ = request.savedBoard;
  state_.userSide = request.userSide;
  state_.searchStartTime = request.searchStartTime;
  const SearchLimits& limits = request.limits;
  state_.timeBudget = limits.timeBudget;
  state_.hardTimeLimit = limits.hardTimeLimit;
  state_.nodeLimit = limits.nodeLimit;
  state_.mateLimit = limits.mateLimit;
  state_.rootMoves = limits.rootMoves;
  host_ = &host;
  observer_ = &observer;
  lastStartedRootMove_ = 0;

  // The walk's tables cleared.
  resetWalk();
  // The depth limit: the deepest depth the request allows.
  int deepest = request.limits.maxDepth;
  if (deepest < 1) deepest = 1;
  if (deepest > kDeepestIteration) deepest = kDeepestIteration;
  state_.maxSearchDepth = static_cast<std::int16_t>(deepest);
  state_.searchDepth = 1;
  eval_.nodeCount = 0;
  noMoves_.whiteNoMoves = NoMovesFinding::kNone;
  noMoves_.blackNoMoves = NoMovesFinding::kNone;
  state_.timeRule.timeExtension = 0.0;
  state_.timeRule.lastIterationScore = 0;
  state_.timeRule.scoreChange = 0;
  state_.stopPending = false;
  // The root position with its king squares, restored at the start of every
  // pass.
  board_ = Position{};
  board_.board = savedBoard_;
  findKings(board_);
  rootKings_ = board_;
  // The game phase of the root position, for every evaluation of the search.
  eval_.gamePhase = computeGamePhase(savedBoard_, state_.userSide);
  // A forced move: the engine's only legal move is searched at depth 1 only.
  const int engineSide = state_.userSide == kWhite ? kBlack : kWhite;
  if (engineSide == kWhite && request.whiteMoveCount == 1) state_.maxSearchDepth = 1;
  if (engineSide == kBlack && request.blackMoveCount == 1) state_.maxSearchDepth = 1;

  SearchResult result;
  // Without a legal move there is nothing to search and nothing to play.
  listMoves(board_, engineSide, generated_, true);
  if (generated_.count > 0) {
    // The iterations: sweeps under the stop rules; a finished root list is a
    // finished iteration.
    try {
      while (state_.searchDepth <= state_.maxSearchDepth && !stopRuleFires()) {
        searchSweep();
        if (walk_.plyMoveIndex[1] > walk_.plyMoveCount[1]) nextIteration();
      }
    } catch (const Aborted&) {
      // Ended at once: what was searched so far stands.
    }
    // The move to play is root entry 1 after a last reordering. A search
    // that ends during depth 2 with a mate found there plays the mate: the
    // best entry goes to the front as after the other depths.
    const bool mateInDepthTwo =
        state_.searchDepth == 2 && walk_.plyMoveIndex[1] > 1 && walk_.nodeScore[1] > kMateThreshold;
    if (mateInDepthTwo) {
      bringBestRootEntryToFront();
    } else {
      reorderRootMoves();
    }
    result.move = walk_.plyMoves[1][1];
  }
  result.score = walk_.nodeScore[1];
  result.searchDepth = state_.searchDepth;
  result.nodeCount = eval_.nodeCount;
  host_ = nullptr;
  observer_ = nullptr;
  return result;
}

// The stop rules, in their order, before every sweep.
bool Engine::stopRuleFires() {
  // The time rule, with a host's hard limit over whatever extension was granted.
  const bool budget = state_.timeBudget != 0.0;
  const bool hardLimit = state_.hardTimeLimit > 0.0;
  if (state_.searchDepth > 1 && (budget || hardLimit)) {
    const double elapsed = host_->clock() - state_.searchStartTime;
    if (budget && timeIsUp(state_.timeRule, elapsed, state_.timeBudget, state_.searchDepth,
                           walk_.nodeScore[1]))
      return true;
    if (hardLimit && elapsed > state_.hardTimeLimit) return true;
  }
  // A mate found for the engine, once a root move of this iteration is finished.
  if (walk_.plyMoveIndex[1] > 1 && walk_.nodeScore[1] > kMateThreshold) return true;
  // The stop key; a space during depth 1 waits for depth 1 to finish.
  if (host_->stopRequested()) state_.stopPending = true;
  if (state_.searchDepth == 1) return false;
  return state_.stopPending;
}

void Engine::nextIteration() {
  const int completed = state_.searchDepth;
  IterationReport report;
  report.depth = completed;
  report.score = walk_.nodeScore[1];
  report.nodeCount = eval_.nodeCount;
  report.line = std::span<const Move>(&walk_.bestLines[1][1], static_cast<std::size_t>(completed));
  observer_->iterationCompleted(report);
  // The root list from its first entry again, one ply deeper.
  walk_.plyMoveIndex[1] = 1;
  state_.searchDepth = static_cast<std::int16_t>(completed + 1);
  lastStartedRootMove_ = 0;
  // The best line kept as the previous line, and the root reordered.
  keepPreviousLine();
  reorderRootMoves();
  // The new depth reported; its line names root move 1.
  observer_->depthStarted(state_.searchDepth, walk_.plyMoveCount[1], walk_.plyMoves[1][1]);
  // The score the time rule compares the next iteration's with.
  state_.timeRule.lastIterationScore = walk_.nodeScore[1];
}

// ---- the main walk: the order of a sweep, the list building, the cut-offs
// and the back-up

// The main tree walk, step by step as its rules are written: every pass of a
// sweep starts again from the root position and makes the selected move of
// every ply above the deepest one; the per-ply tables are the walk's stack.

namespace {

// pieceValue of the piece types 0 (empty) to 6 (king).
constexpr int kPieceValue[7] = {0, 100, 300, 305, 500, 900, 19000};

int valueOfCode(int code) {
  return kPieceValue[code < 0 ? -code : code];
}

// The node at an odd ply is the engine's and takes the highest score of its
// moves; the node at an even ply takes the lowest.
bool takesHighest(int ply) {
  return ply % 2 == 1;
}

// The exchange sort of every list of the search: count - 1 passes; pass i
// compares entries j and j + 1 for j = 1 .. count - i and exchanges them
// when the key of j + 1 is strictly greater. key(j) reads entry j as it
// stands; exchange(j) swaps entries j and j + 1.
template <typename Key, typename Exchange>
void exchangeSort(int count, Key key, Exchange exchange) {
  for (int pass = 1; pass <= count - 1; ++pass) {
    for (int j = 1; j <= count - pass; ++j) {
      if (key(j + 1) > key(j)) exchange(j);
    }
  }
}

}  // namespace

void Engine::resetWalk() {
  // Plies 1 and below: index, score and best entry to 0; the counts stay (an
  // index of 0 forces a new list).
  std::fill(std::begin(walk_.plyMoveIndex) + 1, std::end(walk_.plyMoveIndex), std::int16_t{0});
  std::fill(std::begin(walk_.nodeScore) + 1, std::end(walk_.nodeScore), std::int16_t{0});
  std::fill(std::begin(walk_.nodeBestIndex) + 1, std::end(walk_.nodeBestIndex), std::int16_t{0});
}

void Engine::searchSweep() {
  const int searchDepth = state_.searchDepth;
  // A pass starts above the root.
  int ply = 0;
  int k = 0;
  bool sweepGoesOn = true;
  while (sweepGoesOn) {
    // The next ply of the pass; after the deepest, the root again.
    ply = ply + 1;
    if (ply > searchDepth) ply = 1;
    // Every pass starts from the root position.
    if (ply == 1) {
      board_ = rootKings_;
      board_.board = savedBoard_;
    }
    // A ply without a list for its node builds one.
    if (walk_.plyMoveIndex[ply] == 0) buildPlyList(ply);
    // At the deepest ply the index moves on before every move.
    if (ply == searchDepth)
      walk_.plyMoveIndex[ply] = static_cast<std::int16_t>(walk_.plyMoveIndex[ply] + 1);
    // The move at the ply's index is made (a root move reported first).
    k = walk_.plyMoveIndex[ply];
    if (ply == 1 && (searchDepth == 1 || k != lastStartedRootMove_)) {
      observer_->rootMoveStarted(searchDepth, k, walk_.plyMoveCount[1], walk_.plyMoves[1][k]);
      lastStartedRootMove_ = k;
    }
    if (k <= walk_.plyMoveCount[ply]) makeMove(board_, walk_.plyMoves[ply][k]);
    // A leaf move: its score, then the cut-offs and the back-up.
    if (ply == searchDepth) {
      // With an empty list at the deepest ply nothing was moved: the node
      // (or one above it) has no legal move, and its evaluation reads the
      // mate or stalemate flag of the list build.
      int score = 0;
      if (walk_.plyMoveCount[searchDepth] == 0) {
        score = evaluateBoard();
      } else {
        score = horizonSearch(ply);
      }
      if (ply == 1) walk_.rootScores[walk_.plyMoveIndex[1]] = static_cast<std::int16_t>(score);
      testCutoffs(ply, score);
      backUpScores(ply, score);
      // A mate limit takes a mate found at depth 1 at once.
      if (ply == 1 && state_.mateLimit > 0 && walk_.nodeScore[1] > kMateThreshold) throw Aborted{};
    }
    // Down the line, or the next move of the deepest node.
    const bool deepestNodeHasMovesLeft = ply == searchDepth && walk_.plyMoveCount[searchDepth] > k;
    sweepGoesOn = ply < searchDepth || deepestNodeHasMovesLeft;
  }
  // The deepest node is finished.
  walk_.plyMoveIndex[searchDepth] = static_cast<std::int16_t>(walk_.plyMoveIndex[searchDepth] + 1);
  // The carry, like an odometer, from the deepest ply up to ply 2.
  for (int p = searchDepth; p >= 2; p = p - 1) {
    if (walk_.plyMoveIndex[p] <= walk_.plyMoveCount[p]) continue;
    walk_.plyMoveIndex[p - 1] = static_cast<std::int16_t>(walk_.plyMoveIndex[p - 1] + 1);
    walk_.plyMoveIndex[p] = 0;
    walk_.plyMoveCount[p] = 0;
    if (p == 2) {
      // A root move is finished; the line names the next one.
      const int next = walk_.plyMoveIndex[1];
      observer_->rootMoveFinished(next, walk_.plyMoveCount[1], walk_.plyMoves[1][next]);
    }
  }
}

void Engine::buildPlyList(int ply) {
  const int searchDepth = state_.searchDepth;
  Move* const list = walk_.plyMoves[ply];

  // Below a node without legal moves nothing is generated. The node
  // is the same finished position, and the flag its list build set stays for
  // the one evaluation of the line.
  if (ply > 1 && walk_.plyMoveCount[ply - 1] == 0) {
    walk_.plyMoveCount[ply] = 0;
    list[1] = Move{0, 0, 0, 0, 0};
    if (ply < searchDepth) walk_.plyMoveIndex[ply] = 1;
    return;
  }

  // The legal moves of the side to move; without any, the flag of
  // its checkmate (1) or stalemate (2) for the next evaluation.
  const int side = sideAtPly(ply);
  listMoves(board_, side, generated_, ply == 1);
  if (ply == 1 && !state_.rootMoves.empty()) {
    // Only the root moves asked for, when any of them is legal.
    MoveList asked;
    for (int i = 1; i <= generated_.count; ++i) {
      const Move m = generated_[i].move();
      if (std::find(state_.rootMoves.begin(), state_.rootMoves.end(), m) != state_.rootMoves.end())
        asked[++asked.count] = generated_[i];
    }
    if (asked.count > 0) generated_ = asked;
  }
  const int count = generated_.count;
  if (count == 0) {
    const NoMovesFinding flag = kingAttacked(board_, side, ply == 1) ? NoMovesFinding::kCheckmated
                                                                     : NoMovesFinding::kStalemated;
    if (side == kBlack) {
      noMoves_.blackNoMoves = flag;
    } else {
      noMoves_.whiteNoMoves = flag;
    }
    list[1] = Move{0, 0, 0, 0, 0};
  }

  // The list: the five fields of entries 1 .. count.
  for (int i = 1; i <= count; ++i) {
    const MoveRecord& r = generated_[i];
    list[i] = Move{r.fromX, r.fromY, r.toX, r.toY, r.specialCode};
  }
  walk_.plyMoveCount[ply] = static_cast<std::int16_t>(count);

  // Above the deepest ply the node's first move is the one selected.
  if (ply < searchDepth) walk_.plyMoveIndex[ply] = 1;

  // Capture order below the root from depth 4 on, by the material
  // gain read on the node's position.
  if (ply > 1 && searchDepth > 3 && count > 1) {
    const Board& node = board_.board;
    const auto gain = [&](int j) {
      return valueOfCode(node(list[j].toX, list[j].toY)) -
             valueOfCode(node(list[j].fromX, list[j].fromY));
    };
    exchangeSort(count, gain, [&](int j) { std::swap(list[j], list[j + 1]); });
  }

  // The previous line first: on the line of first moves, the previous
  // iteration's move at this ply goes first (or, missing, the last entry
  // changes places with entry 1).
  int pliesOnFirstMove = 0;
  for (int p = 1; p <= ply - 1; ++p) {
    if (walk_.plyMoveIndex[p] == 1) pliesOnFirstMove = pliesOnFirstMove + 1;
  }
  const bool onLineOfFirstMoves = pliesOnFirstMove == ply - 1;
  if (onLineOfFirstMoves && 1 < ply && ply < searchDepth && count > 0) {
    const Move& wanted = walk_.previousLine[ply];
    int match = 0;
    for (int i = count; i >= 1; --i) {
      const Move& m = list[i];
      if (m.fromX == wanted.fromX && m.fromY == wanted.fromY && m.toX == wanted.toX &&
          m.toY == wanted.toY)
        match = i;
    }
    const int other = match > 0 ? match : count;
    const Move first = list[1];
    list[1] = list[other];
    list[other] = first;
  }
}

void Engine::testCutoffs(int ply, int score) {
  if (ply == 1) return;
  const int searchDepth = state_.searchDepth;
  // Cutting plies from..searchDepth: each count comes down to its index.
  const auto cut = [&](int from) {
    for (int j = from; j <= searchDepth; ++j) walk_.plyMoveCount[j] = walk_.plyMoveIndex[j];
  };

  // The deep test: the lowest ply above the deepest whose node has a
  // finished move is the one ancestor compared.
  int k0 = 0;
  for (int p = searchDepth - 1; p >= 1; --p) {
    if (walk_.plyMoveIndex[p] > 1) k0 = p;
  }
  if (k0 >= 1) {
    const int best0 = walk_.nodeScore[k0];
    for (int k = k0 + 1; k <= searchDepth; ++k) {
      const bool otherSide = takesHighest(k) != takesHighest(k0);
      if (!otherSide) continue;
      if (walk_.plyMoveIndex[k] <= 1) continue;
      int v = score;
      if (k < searchDepth) v = walk_.nodeScore[k];
      bool refuted = false;
      if (takesHighest(k0)) {
        refuted = best0 > v;
      } else {
        refuted = best0 < v;
      }
      if (refuted) {
        cut(k);
        return;
      }
    }
  }

  // The leaf test: a score beyond the parent's bound cuts the deepest ply;
  // at an even ply the root's bound cuts it as well.
  const bool parentHasBound = walk_.plyMoveIndex[ply - 1] > 1;
  const int parentScore = walk_.nodeScore[ply - 1];
  if (takesHighest(ply)) {
    if (parentScore < score && parentHasBound) cut(ply);
    return;
  }
  if (parentScore > score && parentHasBound) cut(ply);
  const bool rootHasBound = walk_.plyMoveIndex[1] > 1;
  if (rootHasBound && walk_.nodeScore[1] > score && walk_.plyMoveIndex[ply] > 1) cut(ply);
}

void Engine::backUpScores(int ply, int score) {
  // A new score for the node at ply p, from entry bestIndex of its list; the
  // line is recorded before the root's is shown.
  const auto newNodeScore = [&](int p, int value, int bestIndex) {
    walk_.nodeScore[p] = static_cast<std::int16_t>(value);
    walk_.nodeBestIndex[p] = static_cast<std::int16_t>(bestIndex);
    recordBestLine(p);
    if (p == 1) showBestLine();
  };
  const auto improves = [](int p, int value, int current) {
    return takesHighest(p) ? current < value : current > value;
  };

  // The node's first move gives its score.
  if (walk_.plyMoveIndex[ply] == 1) {
    newNodeScore(ply, score, 1);
    if (ply == 1) return;
  }
  // A better move replaces it.
  if (improves(ply, score, walk_.nodeScore[ply])) newNodeScore(ply, score, walk_.plyMoveIndex[ply]);
  // The root has no parent.
  if (ply == 1) return;
  // Up the line:
  bool complete = true;
  for (int k = ply; k >= 1; --k) {
    // a node with moves left ends the finished part of the line;
    if (walk_.plyMoveIndex[k] < walk_.plyMoveCount[k]) complete = false;
    // along first moves the running score of the node below is copied
    // up, before the node is handed to its parent;
    if (k < ply && walk_.plyMoveIndex[k] == 1) newNodeScore(k, walk_.nodeScore[k + 1], 1);
    // and a finished node's score backs up into its parent.
    if (complete && k >= 2 && improves(k - 1, walk_.nodeScore[k], walk_.nodeScore[k - 1])) {
      newNodeScore(k - 1, walk_.nodeScore[k], walk_.plyMoveIndex[k - 1]);
    }
  }
}

void Engine::recordBestLine(int row) {
  const int searchDepth = state_.searchDepth;
  for (int k = 1; k <= searchDepth; ++k) {
    if (row == searchDepth) {
      walk_.bestLines[row][k] = walk_.plyMoves[k][walk_.plyMoveIndex[k]];
    } else {
      walk_.bestLines[row][k] = walk_.bestLines[row + 1][k];
    }
  }
}

// ---- between iterations

void Engine::keepPreviousLine() {
  for (int k = 1; k <= state_.searchDepth - 1; ++k) walk_.previousLine[k] = walk_.bestLines[1][k];
}

void Engine::sortRootMovesByScore() {
  Move* const root = walk_.plyMoves[1];
  std::int16_t* const scores = walk_.rootScores;
  exchangeSort(
      walk_.plyMoveCount[1], [&](int j) { return scores[j]; },
      [&](int j) {
        std::swap(root[j], root[j + 1]);
        std::swap(scores[j], scores[j + 1]);
      });
}

void Engine::reorderRootMoves() {
  if (state_.searchDepth == 2) {
    // Before depth 2: the root sorted by the depth-1 scores.
    sortRootMovesByScore();
    // The best entry is now the first.
    walk_.nodeBestIndex[1] = 1;
  } else {
    // From depth 3 on: the best entry to the front.
    bringBestRootEntryToFront();
  }
}

void Engine::bringBestRootEntryToFront() {
  // The best entry to the front, the others after it in their order. Before
  // any root move is finished (b = 0) the list stays.
  const int b = walk_.nodeBestIndex[1];
  Move* const root = walk_.plyMoves[1];
  if (b > 0) {
    const Move kept = root[b];
    for (int j = b; j >= 2; --j) root[j] = root[j - 1];
    root[1] = kept;
  }
  walk_.nodeBestIndex[1] = 1;
}

// ---- best-line reports

// showBestLine: reports the root's score, best entry, depth and line when one
// of them differs from the last report.

void Engine::showBestLine() {
  // No change of score, best entry or depth, no report.
  const bool sameScore = walk_.nodeScore[1] == shown_.lastShownScore;
  const bool sameBest = walk_.nodeBestIndex[1] == shown_.lastShownBestIndex;
  const bool sameDepth = state_.searchDepth == shown_.lastShownDepth;
  if (sameScore && sameBest && sameDepth) return;
  // The report: the score, the whole seconds so far and row 1 of
  // bestLines for plies 1 .. searchDepth, for the observer to show and log.
  const double seconds = host_->clock() - state_.searchStartTime;
  BestLineReport report;
  report.depth = state_.searchDepth;
  report.score = walk_.nodeScore[1];
  report.elapsedSeconds = static_cast<long long>(std::floor(seconds));
  report.bestIndex = walk_.nodeBestIndex[1];
  report.line =
      std::span<const Move>(&walk_.bestLines[1][1], static_cast<std::size_t>(report.depth));
  observer_->bestLineChanged(report);
  // What was reported, for the next comparison.
  shown_.lastShownDepth = state_.searchDepth;
  shown_.lastShownBestIndex = walk_.nodeBestIndex[1];
  shown_.lastShownScore = walk_.nodeScore[1];
}

// ---- the horizon search

// The horizon search: captures, queen promotions and forced replies played
// out from a leaf of the main walk, each pass restarting from the leaf.

namespace {

// The king-square variables of one colour.
inline std::int16_t& kingX(Position& pos, int side) {
  return side == kWhite ? pos.whiteKingX : pos.blackKingX;
}
inline std::int16_t& kingY(Position& pos, int side) {
  return side == kWhite ? pos.whiteKingY : pos.blackKingY;
}

// Whether `side`'s pieces other than what stands on the board now attack
// (x, y): the attack test of the other colour's king pointed at the square.
bool squareAttackedBy(Position& pos, int side, int x, int y) {
  const int probe = otherSide(side);
  const std::int16_t keptX = kingX(pos, probe);
  const std::int16_t keptY = kingY(pos, probe);
  kingX(pos, probe) = static_cast<std::int16_t>(x);
  kingY(pos, probe) = static_cast<std::int16_t>(y);
  const bool attacked = kingAttacked(pos, probe, false);
  kingX(pos, probe) = keptX;
  kingY(pos, probe) = keptY;
  return attacked;
}

}  // namespace

std::int16_t Engine::horizonSearch(int ply) {
  LiteralHorizonTables& h = horizon_;
  const Board horizonBoard = board_.board;
  for (int j = 1; j < kHorizonRows; ++j) {
    h.horizonMoveIndex[j] = 0;
    h.horizonScore[j] = 0;
  }
  const int standPatScore = evaluateBoard();
  const Position leafKings = board_;
  const int depth = state_.searchDepth;
  const int horizonLimit = depth == 1 ? 10 : (depth == 2 ? 8 : state_.horizonDepth);
  const int leafSide = sideAtPly(ply + 1);
  const bool horizonInCheck = kingAttacked(board_, leafSide, false);
  bool leafHasNoMoves = false;

  while (h.horizonMoveIndex[1] <= h.horizonMoveCount[1]) {
    int hp = 0;
    bool movedAtLimit = false;
    for (;;) {
      ++hp;
      if (hp == 1) {
        board_ = leafKings;
        board_.board = horizonBoard;
      }
      if (h.horizonMoveIndex[hp] == 0) {
        const int side = sideAtPly(ply + hp);
        listMoves(board_, side, generated_, false);
        if (generated_.count == 0) {
          const NoMovesFinding flag = kingAttacked(board_, side, false)
                                          ? NoMovesFinding::kCheckmated
                                          : NoMovesFinding::kStalemated;
          (side == kBlack ? noMoves_.blackNoMoves : noMoves_.whiteNoMoves) = flag;
          if (hp == 1) leafHasNoMoves = true;
        }
        buildHorizonList(hp, generated_);
      }
      const int k = h.horizonMoveIndex[hp];
      const bool moved = k >= 1 && k <= h.horizonMoveCount[hp];
      if (moved) {
        makeMove(board_, h.horizonMoves[hp][k]);
        if (hp > deepestHorizonMove) deepestHorizonMove = hp;
      }
      if (h.horizonMoveIndex[hp] == 0 || hp == horizonLimit) {
        movedAtLimit = hp == horizonLimit && moved;
        --hp;
        const int s = evaluateBoard();
        testHorizonCutoffs(ply, hp, s);
        backUpHorizonScores(ply, hp, s);
        break;
      }
    }
    if (movedAtLimit) {
      h.horizonMoveIndex[horizonLimit] = 0;
      h.horizonMoveCount[horizonLimit] = 0;
    }
    // The pass is over: the ply it ended at moves on to its next entry.
    if (hp < 1) hp = 1;
    h.horizonMoveIndex[hp] = static_cast<std::int16_t>(h.horizonMoveIndex[hp] + 1);
    // The carry of finished lists.
    for (int n = hp; n >= 2; n = n - 1) {
      if (h.horizonMoveIndex[n] <= h.horizonMoveCount[n]) continue;
      h.horizonMoveIndex[n - 1] = static_cast<std::int16_t>(h.horizonMoveIndex[n - 1] + 1);
      h.horizonMoveIndex[n] = 0;
      h.horizonMoveCount[n] = 0;
    }
  }
  // The leaf's board again.
  board_.board = horizonBoard;

  // Stand-pat: the side to move at the leaf may keep the static score, unless
  // it is in check or has no legal move.
  const int searched = h.horizonScore[1];
  int score = standPatScore;
  if (takesHighest(ply + 1)) {
    if (searched >= standPatScore) score = searched;
  } else {
    if (standPatScore >= searched) score = searched;
  }
  if (horizonInCheck) score = searched;
  if (leafHasNoMoves) score = searched;
  return static_cast<std::int16_t>(score);
}

void Engine::buildHorizonList(int horizonPly, const MoveList& moves) {
  LiteralHorizonTables& h = horizon_;
  Move* const list = h.horizonMoves[horizonPly];
  const int count = moves.count;
  const Board& b = board_.board;
  int stored = 0;
  for (int i = 1; i <= count; ++i) {
    const MoveRecord& e = moves[i];
    const int mover = b(e.fromX, e.fromY);
    const int moverSide = mover > 0 ? kWhite : kBlack;
    const bool captures = moverSide == kWhite ? e.captured < 0 : e.captured > 0;
    if (!captures && count != 1 && e.specialCode != kPromoteQueen) continue;
    const int capturedValue = valueOfCode(e.captured);
    const int moverValue = valueOfCode(mover);
    const int gain = capturedValue - moverValue;
    // Is the target attacked by the opponent, and covered by another piece of
    // the mover's own side?
    const bool attacked = squareAttackedBy(board_, otherSide(moverSide), e.toX, e.toY);
    board_.board(e.fromX, e.fromY) = 0;
    const bool supported = squareAttackedBy(board_, moverSide, e.toX, e.toY);
    board_.board(e.fromX, e.fromY) = static_cast<std::int16_t>(mover);
    bool keep = true;
    if (capturedValue < moverValue && attacked) keep = false;
    if (supported && horizonPly < 3) keep = true;
    if (stored > 1 && gain < lastGain_) keep = false;
    if (count == 1 || e.specialCode == kPromoteQueen) keep = true;
    if (keep) {
      list[++stored] = e.move();
      lastGain_ = gain;
    }
  }
  h.horizonMoveCount[horizonPly] = static_cast<std::int16_t>(stored);
  if (stored > 0) h.horizonMoveIndex[horizonPly] = 1;
  if (stored > 1) {
    // By the gain of each entry, read on the board.
    const auto key = [&](int j) {
      return valueOfCode(b(list[j].toX, list[j].toY)) -
             valueOfCode(b(list[j].fromX, list[j].fromY));
    };
    exchangeSort(stored, key, [&](int j) { std::swap(list[j], list[j + 1]); });
  }
}

void Engine::testHorizonCutoffs(int ply, int n, int s) {
  LiteralHorizonTables& h = horizon_;
  // The node at horizon ply j belongs to main-walk ply ply + j.
  const bool rootTakesHighest = takesHighest(ply + 1);
  const auto cut = [&h](int j) { h.horizonMoveCount[j] = h.horizonMoveIndex[j]; };

  // The main root's bound: a horizon root taking the lowest score stops
  // once the main root's best score already beats it.
  if (!rootTakesHighest) {
    const bool mainRootHasBound = walk_.plyMoveIndex[1] > 1;
    const bool horizonRootHasBound = h.horizonMoveIndex[1] > 1;
    if (mainRootHasBound && horizonRootHasBound && walk_.nodeScore[1] > h.horizonScore[1]) cut(1);
  }
  // The parent's bound, once the parent has a finished move.
  if (n < 2) return;
  if (h.horizonMoveIndex[n - 1] == 1) return;
  const int parent = h.horizonScore[n - 1];
  const bool rootBound = rootTakesHighest && h.horizonMoveIndex[1] > 1;
  if (takesHighest(ply + n)) {
    // A node taking the highest score: a score above the parent's cuts it, and
    // a parent already below the horizon root's bound is cut with it.
    if (parent < s) cut(n);
    if (rootBound && parent < h.horizonScore[1]) {
      cut(n - 1);
      cut(n);
    }
  } else {
    // A node taking the lowest score: a score below the parent's, or below
    // the horizon root's bound, cuts it.
    if (parent > s) cut(n);
    if (rootBound && h.horizonScore[1] > s) cut(n);
  }
}

void Engine::backUpHorizonScores(int ply, int n, int s) {
  LiteralHorizonTables& h = horizon_;
  const auto improves = [ply](int j, int value, int current) {
    return takesHighest(ply + j) ? current < value : current > value;
  };
  // Nothing was stored at horizon ply 1: the score is the horizon root's.
  if (n < 1) {
    h.horizonScore[1] = static_cast<std::int16_t>(s);
    return;
  }
  // The node's first move, or a better one.
  if (h.horizonMoveIndex[n] == 1 || improves(n, s, h.horizonScore[n])) {
    h.horizonScore[n] = static_cast<std::int16_t>(s);
  }
  // Horizon ply 1 has no parent.
  if (n == 1) return;
  // Up the horizon line; here the copy of a first move comes before
  // the back-up into the parent.
  bool finished = true;  // every node from horizon ply n up to k has no move left
  for (int k = n; k >= 1; --k) {
    finished = finished && h.horizonMoveIndex[k] >= h.horizonMoveCount[k];
    const bool onFirstMove = h.horizonMoveIndex[k] == 1;
    if (onFirstMove && k < n) h.horizonScore[k] = h.horizonScore[k + 1];
    const bool intoParent = finished && k >= 2;
    if (intoParent && improves(k - 1, h.horizonScore[k], h.horizonScore[k - 1]))
      h.horizonScore[k - 1] = h.horizonScore[k];
  }
}

}  // namespace qv::reference
