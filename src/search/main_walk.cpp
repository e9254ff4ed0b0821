// The main tree walk: sweeps that restart from the root, the per-ply lists,
// the cut-offs and the backing-up of scores.
#include <algorithm>
#include <bit>
#include <vector>

#include "board/attacks.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "eval/piece_values.h"
#include "search/capture_order.h"
#include "search/engine.h"
#include "search/search_root.h"

namespace qv {

namespace {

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

// Every pass of a sweep replays the same line down to the deepest ply, so
// the nodes of the line are kept (pathPositions_) instead of replayed; only
// the leaf move differs from pass to pass.
void Engine::searchSweep() {
  const int depth = state_.searchDepth;
  for (int ply = 1; ply < depth; ++ply) {
    if (walk_.plyMoveIndex[ply] == 0) buildPlyList(ply);
    if (ply == 1 && validPlies_ <= 1) {
      // The node after the root move changes only when a root move starts.
      observer_->rootMoveStarted(depth, walk_.plyMoveIndex[1], walk_.plyMoveCount[1],
                                 walk_.plyMoves[1][walk_.plyMoveIndex[1]]);
    }
    if (validPlies_ <= ply) {
      SearchNode& next = pathPositions_[ply + 1];
      next = pathPositions_[ply];
      const int k = walk_.plyMoveIndex[ply];
      if (k <= walk_.plyMoveCount[ply]) makeNodeMove(next, walk_.plyMoves[ply][k]);
      validPlies_ = ply + 1;
    }
  }
  if (walk_.plyMoveIndex[depth] == 0) buildPlyList(depth);
  // Each leaf move is made on a copy of the deepest node and taken back.
  leaf_ = pathPositions_[depth];
  // The plies above the deepest keep their moves through the sweep.
  const int k0 = firstFinishedPly();
  int k = 0;
  do {
    k = ++walk_.plyMoveIndex[depth];
    if (depth == 1) observer_->rootMoveStarted(1, k, walk_.plyMoveCount[1], walk_.plyMoves[1][k]);
    int score = 0;
    if (k <= walk_.plyMoveCount[depth]) {
      if (stagedDeepest_) staged_.fill(k);
      makeNodeMove(leaf_, walk_.plyMoves[depth][k], leafUndo_);
      score = horizonSearch(depth, leaf_);
      unmakeNodeMove(leaf_, leafUndo_);
    } else {
      // No move at the deepest ply: its node, or one above it, has no legal
      // move, and the flag set for it in this sweep gives the mate or
      // stalemate score. Nobody moves on from a finished position.
      score = evaluatePosition(leaf_);
    }
    if (depth == 1) walk_.rootScores[k] = static_cast<std::int16_t>(score);
    testCutoffs(depth, score, k0);
    if (stagedDeepest_ && walk_.plyMoveCount[depth] > k) {
      // Not cut: whether there is a next entry is what the count has to say
      // (to the back-up and to this loop), so the list is made up to it.
      staged_.fill(k + 1);
      walk_.plyMoveCount[depth] =
          static_cast<std::int16_t>(staged_.complete() ? staged_.filled() : staged_.filled() + 1);
    }
    backUpScores(depth, score);
    // A mate limit takes a mate found in depth 1 at once.
    if (depth == 1 && state_.mateLimit > 0 && walk_.nodeScore[1] > kMateThreshold) throw Aborted{};
  } while (walk_.plyMoveCount[depth] > k);

  ++walk_.plyMoveIndex[depth];
  for (int p = depth; p >= 2; --p) {
    if (walk_.plyMoveIndex[p] > walk_.plyMoveCount[p]) {
      ++walk_.plyMoveIndex[p - 1];
      walk_.plyMoveIndex[p] = 0;
      walk_.plyMoveCount[p] = 0;
      // The node after the move at ply p - 1 changes.
      if (validPlies_ > p - 1) validPlies_ = p - 1;
      if (p == 2) {
        // Kept on purpose: after the last root move this names the slot past the list.
        observer_->rootMoveFinished(walk_.plyMoveIndex[1], walk_.plyMoveCount[1],
                                    walk_.plyMoves[1][walk_.plyMoveIndex[1]]);
      }
    }
  }
}

void Engine::buildPlyList(int ply) {
  const int depth = state_.searchDepth;
  if (ply == depth) stagedDeepest_ = false;
  if (ply > 1 && walk_.plyMoveCount[ply - 1] == 0) {
    // The node above has no legal move, so this node is the same finished
    // position: nothing is listed, and the no-moves flag set there stays for
    // the one evaluation of the line.
    walk_.plyMoveCount[ply] = 0;
    walk_.plyMoves[ply][1] = allZeroMove;
    if (ply < depth) walk_.plyMoveIndex[ply] = 1;
    return;
  }
  const int side = sideAtPly(ply);
  if (ply == depth && ply > 1 && depth > 3 && usualBoard_) {
    if (staged_.start(pathPositions_[ply], side, reach_[static_cast<unsigned>(side)],
                      walk_.plyMoves[ply])) {
      // The side has two moves or more: the count stands for "more than the
      // move being made" until the list has been made to its end.
      walk_.plyMoveCount[ply] = 2;
      stagedDeepest_ = true;
      return;
    }
  }
  // The root list is the board's own list, the moves the game accepts; in
  // the tree the walk's generator lists what the board's would, and the
  // moves that take a king where the side not to move stands in check.
  if (ply == 1) {
    generateMoves(pathPositions_[ply].pos, side, generated_);
    keepRootMoves(state_.rootMoves, generated_);
  } else {
    generateTreeMoves(pathPositions_[ply].pos, &pathPositions_[ply].sets, side, generated_);
  }
  Position& node = pathPositions_[ply].pos;
  const int count = generated_.count;
  if (count == 0) {
    const NoMovesFinding flag =
        isKingAttacked(node, side) ? NoMovesFinding::kCheckmated : NoMovesFinding::kStalemated;
    (side == kBlack ? noMoves_.blackNoMoves : noMoves_.whiteNoMoves) = flag;
  }
  PlyList& list = walk_.plyMoves[ply];
  // An empty list's entry 1 is the all-zero move: the best line shows it as
  // an empty text from this ply down.
  if (count == 0) list[1] = allZeroMove;
  walk_.plyMoveCount[ply] = static_cast<std::int16_t>(count);
  if (ply < depth) walk_.plyMoveIndex[ply] = 1;

  // Kept on purpose: sorted from depth 4 on only; quiet moves rank by the mover's value.
  if (ply > 1 && depth > 3 && count > 1) {
    // The exchange sort's order (highest gain first, equal gains in
    // generation order), made by counting the entries of each gain.
    const Board& b = node.board;
    std::uint8_t ranks[kListSlots];
    int start[GainRanks::kCount + 1];
    std::uint64_t present = 0;  // the ranks that occur
    for (int i = 1; i <= count; ++i) {
      const MoveRecord& m = generated_[i];
      // The target as the board holds it: an en passant target is empty.
      const int target = m.specialCode == kEnPassant ? 0 : m.captured;
      const int rank = gainRank(target, b(m.fromX, m.fromY));
      ranks[i] = static_cast<std::uint8_t>(rank);
      if (((present >> rank) & 1u) == 0) {
        present |= std::uint64_t{1} << rank;
        start[rank] = 0;
      }
      ++start[rank];
    }
    int next = 1;  // the first entry of each rank, in rank order
    for (std::uint64_t r = present; r != 0; r &= r - 1) {
      const int rank = std::countr_zero(r);
      const int n = start[rank];
      start[rank] = next;
      next += n;
    }
    for (int i = 1; i <= count; ++i) list[start[ranks[i]]++] = generated_[i].move();
  } else {
    for (int i = 1; i <= count; ++i) list[i] = generated_[i].move();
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
    // Kept on purpose: a missing previous move swaps entry 1 with the last entry.
    std::swap(list[1], list[found != 0 ? found : count]);
  }
}

int Engine::firstFinishedPly() const {
  for (int p = 1; p <= state_.searchDepth - 1; ++p) {
    if (walk_.plyMoveIndex[p] > 1) return p;
  }
  return 0;
}

[[gnu::always_inline]] inline void Engine::testCutoffs(int ply, int score, int k0) {
  if (ply == 1) return;
  const int depth = state_.searchDepth;
  // Kept on purpose: the deep test compares only the shallowest ancestor, k0, not the nearer ones.
  if (k0 != 0) {
    // The plies of the other parity than k0's.
    const int best0 = walk_.nodeScore[k0];
    for (int k = k0 + 1; k <= depth; k += 2) {
      if (walk_.plyMoveIndex[k] > 1) {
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
    // Kept on purpose: the root's best score cuts at an even ply too.
    if (walk_.plyMoveIndex[1] > 1 && walk_.nodeScore[1] > score && walk_.plyMoveIndex[ply] > 1) {
      walk_.plyMoveCount[ply] = walk_.plyMoveIndex[ply];
    }
  }
}

[[gnu::always_inline]] inline void Engine::backUpScores(int ply, int score) {
  const auto setNode = [this](int p, int value, int bestIndex) {
    walk_.nodeScore[p] = static_cast<std::int16_t>(value);
    walk_.nodeBestIndex[p] = static_cast<std::int16_t>(bestIndex);
    recordBestLine(p);
    if (p == 1) showBestLine();
  };
  // Whether the node at the ply the walk up has reached was set by this
  // back-up so far.
  bool changed = false;
  if (walk_.plyMoveIndex[ply] == 1) {
    setNode(ply, score, 1);
    if (ply == 1) return;
    changed = true;
  }
  if ((isOdd(ply) && walk_.nodeScore[ply] < score) ||
      (!isOdd(ply) && walk_.nodeScore[ply] > score)) {
    setNode(ply, score, walk_.plyMoveIndex[ply]);
    changed = true;
  }
  if (ply == 1) return;
  // Up the line: a node on its first move takes the running score of the
  // node below, and then, when it has no moves left, hands its score up. In
  // that order, so that a node whose first move is also its last (a single
  // reply, a finished position, a cut after the first move) hands up its own
  // score and not one left at its ply by an earlier node.
  //
  // A node on its first move holds its child's score and line since the
  // last back-up, so taking them again changes nothing unless this back-up
  // set the child: once the child is unchanged and a node has moves left,
  // nothing above changes, and the walk stops.
  bool complete = true;
  bool childChanged = false;   // the node at k + 1, set by this back-up
  bool parentChanged = false;  // the node at k - 1, set by the hand-up from k
  for (int k = ply; k >= 1; --k) {
    if (walk_.plyMoveIndex[k] < walk_.plyMoveCount[k]) complete = false;
    // Kept on purpose: along first moves the running score goes up at once, to the root's too.
    if (k < ply && childChanged && walk_.plyMoveIndex[k] == 1) {
      setNode(k, walk_.nodeScore[k + 1], 1);
      changed = true;
    }
    if (complete && k >= 2) {
      const int child = walk_.nodeScore[k];
      const int parent = walk_.nodeScore[k - 1];
      if ((isOdd(k) && child < parent) || (!isOdd(k) && child > parent)) {
        setNode(k - 1, child, walk_.plyMoveIndex[k - 1]);
        parentChanged = true;
      }
    }
    if (!complete && !changed) return;
    childChanged = changed;
    changed = parentChanged;
    parentChanged = false;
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

}  // namespace qv
