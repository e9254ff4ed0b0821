// The search exactly as its rules are written: every sweep restarts from the
// root and replays the line, every horizon pass restarts from the leaf copy,
// every list is a full legal-move generation. The reference the production
// search is compared with, event by event.
#include "search/reference_engine.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "board/attacks.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "eval/game_phase.h"
#include "eval/piece_values.h"
#include "search/reference_eval.h"

namespace qv::reference {

// ---- time_control

double roundHalfEven(double v) {
  const double below = std::floor(v);
  const double fraction = v - below;
  if (fraction < 0.5) return below;
  if (fraction > 0.5) return below + 1.0;
  return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
}

bool timeRuleStops(TimeRuleState& rule, double elapsed, double budget, int searchDepth,
                   int rootScore) {
  if (searchDepth <= 1 || budget == 0.0 || !(elapsed > budget)) return false;
  rule.scoreChange = rootScore - rule.lastIterationScore;
  if (rule.scoreChange >= 0) return true;
  if (rule.timeExtension == 0.0) {
    const bool wholeSeconds = budget == std::floor(budget);
    if (rule.scoreChange < -19)
      rule.timeExtension = wholeSeconds ? roundHalfEven(budget * 0.5) : budget * 0.5;
    if (rule.scoreChange < -50) rule.timeExtension = 2.0 * budget;
    if (rule.scoreChange < -80) rule.timeExtension = 10.0 * budget;
  }
  return elapsed > budget + rule.timeExtension;
}

// ---- engine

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

// The node limit after every evaluation; every kAbortPollInterval evaluations
// the progress event and the polls that end the search at once.
void Engine::afterEvaluation() {
  const std::uint64_t count = eval_.nodeCount;
  if (state_.nodeLimit != 0 && count >= state_.nodeLimit) throw Aborted{};
  if (count % kAbortPollInterval != 0) return;
  observer_->searching(count);
  if (mustEndNow()) throw Aborted{};
}

bool Engine::mustEndNow() {
  if (host_->abortRequested()) return true;
  const bool depthOne = state_.searchDepth == 1;
  if (state_.hardTimeLimit > 0.0 || (depthOne && state_.timeBudget != 0.0)) {
    const double elapsed = host_->clock() - state_.searchStartTime;
    if (state_.hardTimeLimit > 0.0 && elapsed > state_.hardTimeLimit) return true;
    if (depthOne && state_.timeBudget != 0.0 && elapsed > state_.timeBudget) return true;
  }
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
  lastStartedRootMove_ = 0;
  savedBoard_ = request.savedBoard;

  resetWalk();
  state_.maxSearchDepth =
      static_cast<std::int16_t>(std::clamp(request.limits.maxDepth, 1, kMaxSearchDepth));
  state_.searchDepth = 1;
  eval_.nodeCount = 0;
  noMoves_ = NoMoves{};
  state_.timeRule = TimeRuleState{};
  state_.stopPending = false;

  board_ = Position{};
  board_.board = savedBoard_;
  findKings(board_);
  rootKings_ = board_;
  eval_.gamePhase = computeGamePhase(savedBoard_, state_.userSide);

  const int engineSide = otherSide(state_.userSide);
  const int engineListCount =
      engineSide == kBlack ? request.blackMoveCount : request.whiteMoveCount;
  if (engineListCount == 1) state_.maxSearchDepth = 1;

  // Without a legal move there is nothing to search and nothing to play.
  qv::generateMoves(board_, engineSide, generated_);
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
  }
  reorderRootMoves();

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
    if (state_.hardTimeLimit > 0.0 && elapsed > state_.hardTimeLimit) return true;
  }
  if (walk_.plyMoveIndex[1] > 1 && walk_.nodeScore[1] > kMateThreshold) return true;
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
  lastStartedRootMove_ = 0;
  keepPreviousLine();
  reorderRootMoves();
  observer_->depthStarted(state_.searchDepth, walk_.plyMoveCount[1], walk_.plyMoves[1][1]);
  state_.timeRule.lastIterationScore = walk_.nodeScore[1];
}

// ---- main_walk

// The main tree walk: sweeps that restart from the root, the per-ply lists,
// the cut-offs and the backing-up of scores.

namespace {

inline bool isOdd(int v) {
  return (v & 1) != 0;
}

inline int moveGain(const Board& b, const Move& m) {
  return pieceValueOf(b(m.toX, m.toY)) - pieceValueOf(b(m.fromX, m.fromY));
}

inline bool sameSquares(const Move& a, const Move& b) {
  return a.fromX == b.fromX && a.fromY == b.fromY && a.toX == b.toX && a.toY == b.toY;
}

}  // namespace

void Engine::resetWalk() {
  for (int p = 1; p < kPlySlots; ++p) {
    walk_.plyMoveIndex[p] = 0;
    walk_.nodeScore[p] = 0;
    walk_.nodeBestIndex[p] = 0;
  }
}

void Engine::searchSweep() {
  const int depth = state_.searchDepth;
  int ply = 0;
  int k = 0;
  for (;;) {
    ++ply;
    if (ply > depth) ply = 1;
    if (ply == 1) {
      board_ = rootKings_;
      board_.board = savedBoard_;
    }
    if (walk_.plyMoveIndex[ply] == 0) buildPlyList(ply);
    if (ply == depth) ++walk_.plyMoveIndex[ply];
    k = walk_.plyMoveIndex[ply];
    if (ply == 1 && (depth == 1 || k != lastStartedRootMove_)) {
      observer_->rootMoveStarted(depth, k, walk_.plyMoveCount[1], walk_.plyMoves[1][k]);
      lastStartedRootMove_ = k;
    }
    if (k <= walk_.plyMoveCount[ply]) makeMove(board_, walk_.plyMoves[ply][k]);
    if (ply == depth) {
      // No move made at the deepest ply: evaluated, with its no-moves flag.
      const int score = walk_.plyMoveCount[depth] == 0 ? evaluateBoard() : horizonSearch(ply);
      if (ply == 1) walk_.rootScores[walk_.plyMoveIndex[1]] = static_cast<std::int16_t>(score);
      testCutoffs(ply, score);
      backUpScores(ply, score);
      if (ply == 1 && state_.mateLimit > 0 && walk_.nodeScore[1] > kMateThreshold) throw Aborted{};
    }
    if (ply < depth) continue;
    if (walk_.plyMoveCount[depth] > k) continue;
    break;
  }
  ++walk_.plyMoveIndex[depth];
  for (int p = depth; p >= 2; --p) {
    if (walk_.plyMoveIndex[p] > walk_.plyMoveCount[p]) {
      ++walk_.plyMoveIndex[p - 1];
      walk_.plyMoveIndex[p] = 0;
      walk_.plyMoveCount[p] = 0;
      if (p == 2) {
        observer_->rootMoveFinished(walk_.plyMoveIndex[1], walk_.plyMoveCount[1],
                                    walk_.plyMoves[1][walk_.plyMoveIndex[1]]);
      }
    }
  }
}

void Engine::buildPlyList(int ply) {
  const int depth = state_.searchDepth;
  if (ply > 1 && walk_.plyMoveCount[ply - 1] == 0) {
    // The node above has no legal move: the same finished position.
    walk_.plyMoveCount[ply] = 0;
    walk_.plyMoves[ply][1] = Move{};
    if (ply < depth) walk_.plyMoveIndex[ply] = 1;
    return;
  }
  const int side = sideAtPly(ply);
  if (ply == 1) {
    qv::generateMoves(board_, side, generated_);
    // Only the root moves asked for, when any of them is legal.
    MoveList kept;
    for (int i = 1; i <= generated_.count; ++i) {
      for (const Move& m : state_.rootMoves) {
        if (generated_[i].move() == m) {
          kept[++kept.count] = generated_[i];
          break;
        }
      }
    }
    if (kept.count > 0) generated_ = kept;
  } else {
    qv::generateMoves(board_, side, generated_);
  }
  const int count = generated_.count;
  if (count == 0) {
    const std::int16_t flag = isKingAttacked(board_, side) ? kCheckmated : kStalemated;
    (side == kBlack ? noMoves_.blackNoMoves : noMoves_.whiteNoMoves) = flag;
    walk_.plyMoves[ply][1] = Move{};
  }
  PlyList& list = walk_.plyMoves[ply];
  for (int i = 1; i <= count; ++i) list[i] = generated_[i].move();
  walk_.plyMoveCount[ply] = static_cast<std::int16_t>(count);
  if (ply < depth) walk_.plyMoveIndex[ply] = 1;

  if (ply > 1 && depth > 3 && count > 1) {
    for (int pass = 1; pass <= count - 1; ++pass) {
      for (int j = 1; j <= count - pass; ++j) {
        if (moveGain(board_.board, list[j + 1]) > moveGain(board_.board, list[j])) {
          std::swap(list[j], list[j + 1]);
        }
      }
    }
  }

  int onFirstMoves = 0;
  for (int p = 1; p <= ply - 1; ++p) {
    if (walk_.plyMoveIndex[p] == 1) ++onFirstMoves;
  }
  if (onFirstMoves == ply - 1 && ply > 1 && ply < depth && count > 0) {
    int found = 0;
    for (int i = 1; i <= count; ++i) {
      if (sameSquares(list[i], walk_.previousLine[ply])) {
        found = i;
        break;
      }
    }
    std::swap(list[1], list[found != 0 ? found : count]);
  }
}

void Engine::testCutoffs(int ply, int score) {
  if (ply == 1) return;
  const int depth = state_.searchDepth;
  int k0 = 0;
  for (int p = 1; p <= depth - 1; ++p) {
    if (walk_.plyMoveIndex[p] > 1) {
      k0 = p;
      break;
    }
  }
  if (k0 != 0) {
    const int best0 = walk_.nodeScore[k0];
    for (int k = k0 + 1; k <= depth; ++k) {
      if (isOdd(k - k0) && walk_.plyMoveIndex[k] > 1) {
        const int v = k < depth ? walk_.nodeScore[k] : score;
        if ((isOdd(k0) && best0 > v) || (!isOdd(k0) && best0 < v)) {
          for (int j = k; j <= depth; ++j) walk_.plyMoveCount[j] = walk_.plyMoveIndex[j];
          return;
        }
      }
    }
  }
  if (isOdd(ply)) {
    if (walk_.nodeScore[ply - 1] < score && walk_.plyMoveIndex[ply - 1] > 1) {
      walk_.plyMoveCount[ply] = walk_.plyMoveIndex[ply];
    }
  } else {
    if (walk_.nodeScore[ply - 1] > score && walk_.plyMoveIndex[ply - 1] > 1) {
      walk_.plyMoveCount[ply] = walk_.plyMoveIndex[ply];
    }
    if (walk_.plyMoveIndex[1] > 1 && walk_.nodeScore[1] > score && walk_.plyMoveIndex[ply] > 1) {
      walk_.plyMoveCount[ply] = walk_.plyMoveIndex[ply];
    }
  }
}

void Engine::backUpScores(int ply, int score) {
  const auto setNode = [this](int p, int value, int bestIndex) {
    walk_.nodeScore[p] = static_cast<std::int16_t>(value);
    walk_.nodeBestIndex[p] = static_cast<std::int16_t>(bestIndex);
    recordBestLine(p);
    if (p == 1) showBestLine();
  };
  if (walk_.plyMoveIndex[ply] == 1) {
    setNode(ply, score, 1);
    if (ply == 1) return;
  }
  if ((isOdd(ply) && walk_.nodeScore[ply] < score) ||
      (!isOdd(ply) && walk_.nodeScore[ply] > score)) {
    setNode(ply, score, walk_.plyMoveIndex[ply]);
  }
  if (ply == 1) return;
  bool complete = true;
  for (int k = ply; k >= 1; --k) {
    if (walk_.plyMoveIndex[k] < walk_.plyMoveCount[k]) complete = false;
    if (complete && k >= 2) {
      const int child = walk_.nodeScore[k];
      const int parent = walk_.nodeScore[k - 1];
      if ((isOdd(k) && child < parent) || (!isOdd(k) && child > parent)) {
        setNode(k - 1, child, walk_.plyMoveIndex[k - 1]);
      }
    }
    if (k < ply && walk_.plyMoveIndex[k] == 1) setNode(k, walk_.nodeScore[k + 1], 1);
  }
}

void Engine::recordBestLine(int row) {
  const int depth = state_.searchDepth;
  Line& line = walk_.bestLines[row];
  if (row == depth) {
    for (int k = 1; k <= depth; ++k) line[k] = walk_.plyMoves[k][walk_.plyMoveIndex[k]];
  } else {
    const Line& below = walk_.bestLines[row + 1];
    for (int k = 1; k <= depth; ++k) line[k] = below[k];
  }
}

// ---- root_ordering

// Between iterations: the ordering line and the root list's new order.

void Engine::keepPreviousLine() {
  for (int k = 1; k <= state_.searchDepth - 1; ++k) walk_.previousLine[k] = walk_.bestLines[1][k];
}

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

void Engine::reorderRootMoves() {
  if (state_.searchDepth == 2) {
    sortRootMovesByScore();
  } else {
    PlyList& root = walk_.plyMoves[1];
    const int best = walk_.nodeBestIndex[1];
    if (best >= 1) {
      const Move kept = root[best];
      for (int j = best; j >= 2; --j) root[j] = root[j - 1];
      root[1] = kept;
    }
  }
  walk_.nodeBestIndex[1] = 1;
}

// ---- best_line_display

// showBestLine: reports the root's score, best entry, depth and line when one
// of them differs from the last report.

void Engine::showBestLine() {
  const std::int16_t score = walk_.nodeScore[1];
  const std::int16_t best = walk_.nodeBestIndex[1];
  const std::int16_t depth = state_.searchDepth;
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
  observer_->bestLineChanged(report);
  shown_.lastShownScore = score;
  shown_.lastShownBestIndex = best;
  shown_.lastShownDepth = depth;
}

// ---- horizon_search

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
  const bool attacked = isKingAttacked(pos, probe);
  kingX(pos, probe) = keptX;
  kingY(pos, probe) = keptY;
  return attacked;
}

}  // namespace

std::int16_t Engine::horizonSearch(int ply) {
  HorizonTables& h = horizon_;
  const Board horizonBoard = board_.board;
  for (int j = 1; j < kHorizonPlySlots; ++j) {
    h.horizonMoveIndex[j] = 0;
    h.horizonScore[j] = 0;
  }
  const int standPatScore = evaluateBoard();
  const Position leafKings = board_;
  const int depth = state_.searchDepth;
  const int horizonLimit = depth == 1 ? 10 : (depth == 2 ? 8 : state_.horizonDepth);
  const int leafSide = sideAtPly(ply + 1);
  const bool horizonInCheck = isKingAttacked(board_, leafSide);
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
        qv::generateMoves(board_, side, generated_);
        if (generated_.count == 0) {
          const std::int16_t flag = isKingAttacked(board_, side) ? kCheckmated : kStalemated;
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
    if (hp < 1) hp = 1;
    ++h.horizonMoveIndex[hp];
    for (int n = hp; n >= 2; --n) {
      if (h.horizonMoveIndex[n] > h.horizonMoveCount[n]) {
        ++h.horizonMoveIndex[n - 1];
        h.horizonMoveIndex[n] = 0;
        h.horizonMoveCount[n] = 0;
      }
    }
  }
  board_.board = horizonBoard;

  const int best = h.horizonScore[1];
  int score = 0;
  if (isOdd(ply + 1)) {
    score = best >= standPatScore ? best : standPatScore;
  } else {
    score = standPatScore >= best ? best : standPatScore;
  }
  if (horizonInCheck || leafHasNoMoves) score = best;
  return static_cast<std::int16_t>(score);
}

void Engine::buildHorizonList(int horizonPly, const MoveList& moves) {
  HorizonTables& h = horizon_;
  PlyList& list = h.horizonMoves[horizonPly];
  const int count = moves.count;
  const Board& b = board_.board;
  int stored = 0;
  for (int i = 1; i <= count; ++i) {
    const MoveRecord& e = moves[i];
    const int mover = b(e.fromX, e.fromY);
    const int moverSide = mover > 0 ? kWhite : kBlack;
    const bool captures = moverSide == kWhite ? e.captured < 0 : e.captured > 0;
    if (!captures && count != 1 && e.specialCode != kPromoteQueen) continue;
    const int capturedValue = pieceValueOf(e.captured);
    const int moverValue = pieceValueOf(mover);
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
    const auto key = [&b](const Move& m) {
      return pieceValueOf(b(m.toX, m.toY)) - pieceValueOf(b(m.fromX, m.fromY));
    };
    for (int pass = 1; pass <= stored - 1; ++pass) {
      for (int j = 1; j <= stored - pass; ++j) {
        if (key(list[j + 1]) > key(list[j])) std::swap(list[j], list[j + 1]);
      }
    }
  }
}

void Engine::testHorizonCutoffs(int ply, int n, int s) {
  HorizonTables& h = horizon_;
  const bool rootTakesLowest = !isOdd(ply + 1);
  if (rootTakesLowest && walk_.plyMoveIndex[1] > 1 && h.horizonMoveIndex[1] > 1 &&
      walk_.nodeScore[1] > h.horizonScore[1]) {
    h.horizonMoveCount[1] = h.horizonMoveIndex[1];
  }
  if (n < 2 || h.horizonMoveIndex[n - 1] == 1) return;
  if (isOdd(ply + n)) {
    if (h.horizonScore[n - 1] < s) h.horizonMoveCount[n] = h.horizonMoveIndex[n];
    if (!rootTakesLowest && h.horizonMoveIndex[1] > 1 &&
        h.horizonScore[n - 1] < h.horizonScore[1]) {
      h.horizonMoveCount[n - 1] = h.horizonMoveIndex[n - 1];
      h.horizonMoveCount[n] = h.horizonMoveIndex[n];
    }
  } else {
    if (h.horizonScore[n - 1] > s) h.horizonMoveCount[n] = h.horizonMoveIndex[n];
    if (!rootTakesLowest && h.horizonMoveIndex[1] > 1 && h.horizonScore[1] > s) {
      h.horizonMoveCount[n] = h.horizonMoveIndex[n];
    }
  }
}

void Engine::backUpHorizonScores(int ply, int n, int s) {
  HorizonTables& h = horizon_;
  if (n < 1) {
    h.horizonScore[1] = static_cast<std::int16_t>(s);
    return;
  }
  const auto takesHighest = [ply](int j) { return isOdd(ply + j); };
  if (h.horizonMoveIndex[n] == 1) h.horizonScore[n] = static_cast<std::int16_t>(s);
  if ((takesHighest(n) && h.horizonScore[n] < s) || (!takesHighest(n) && h.horizonScore[n] > s)) {
    h.horizonScore[n] = static_cast<std::int16_t>(s);
  }
  if (n == 1) return;
  bool complete = true;
  for (int k = n; k >= 1; --k) {
    if (h.horizonMoveIndex[k] < h.horizonMoveCount[k]) complete = false;
    if (k < n && h.horizonMoveIndex[k] == 1) h.horizonScore[k] = h.horizonScore[k + 1];
    if (complete && k >= 2) {
      const int child = h.horizonScore[k];
      const int parent = h.horizonScore[k - 1];
      if ((takesHighest(k) && child < parent) || (!takesHighest(k) && child > parent)) {
        h.horizonScore[k - 1] = static_cast<std::int16_t>(child);
      }
    }
  }
}

}  // namespace qv::reference
