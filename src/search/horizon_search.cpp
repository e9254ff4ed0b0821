// The horizon search: captures, queen promotions and forced replies played
// out from a leaf of the main walk, each pass restarting from the leaf.
#include <array>

#include "board/attacks.h"
#include "board/capture_scan.h"
#include "board/geometry.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/square_attacks.h"
#include "eval/piece_values.h"
#include "search/engine.h"

namespace qv {

// Every pass starts again from the leaf and replays the moves selected at
// the horizon plies above the one it ends at. Those moves are made on the
// leaf itself and taken back once they change (horizonUndo_), so that a pass
// goes on from the deepest node it shares with the last one: nothing is
// replayed, and the leaf is as it was when the search ends.
std::int16_t Engine::horizonSearch(int ply, SearchNode& leaf) {
  HorizonTables& h = horizon_;
  h.horizonMoveIndex.fill(0);
  h.horizonScore.fill(0);
  // The walk leaves no no-moves flag for this evaluation (a node without
  // moves is evaluated instead of searched), so a later evaluation of the
  // leaf gives the same score.
  const int standPatScore = evaluatePosition(leaf);
  const int depth = state_.searchDepth;
  const int horizonLimit = depth == 1 ? 10 : (depth == 2 ? 8 : state_.horizonDepth);
  // Whether the side to move at the leaf is in check: found by the first
  // list build, which every search starts with.
  buildHorizonList(1, leaf, horizonLimit == 1);
  bool horizonInCheck = captures_.inCheck;
  // Without a legal move at the leaf its mate or stalemate score stands:
  // nobody may stand pat in a finished position.
  const bool leafHasNoMoves = captures_.legalCount == 0;

  if (h.horizonMoveIndex[1] == 0) {
    // Nothing stored at the leaf: the one pass evaluates the leaf again.
    int s = 0;
    if (!noMoves_.any()) {
      ++eval_.nodeCount;
      evaluationCounted();
      s = standPatScore;
    } else {
      s = evaluatePosition(leaf);
    }
    h.horizonScore[1] = static_cast<std::int16_t>(s);
    h.horizonMoveIndex[1] = 1;
  }

  SearchNode& node = leaf;  // the node of horizon ply `current`
  int current = 1;
  while (h.horizonMoveIndex[1] <= h.horizonMoveCount[1]) {
    // The plies above `current` keep their moves: the pass starts there.
    int hp = current - 1;
    bool movedAtLimit = false;
    for (;;) {
      ++hp;
      if (h.horizonMoveIndex[hp] == 0) {
        buildHorizonList(hp, node, hp == horizonLimit);
        if (hp == 1) horizonInCheck = captures_.inCheck;
      }
      const int k = h.horizonMoveIndex[hp];
      const bool moved = k >= 1 && k <= h.horizonMoveCount[hp];
      NodeUndo& undo = horizonUndo_[static_cast<unsigned>(hp)];
      if (h.horizonMoveIndex[hp] == 0 || hp == horizonLimit) {
        int s = 0;
        if (moved) {
          // The limit: the best-ordered entry is played and its position
          // credited to the ply above.
          makeNodeMove(node, h.horizonMoves[hp][k], undo);
          s = evaluatePosition(node);
          unmakeNodeMove(node, undo);
        } else {
          s = evaluatePosition(node);
        }
        movedAtLimit = hp == horizonLimit && moved;
        --hp;
        testHorizonCutoffs(ply, hp, s);
        backUpHorizonScores(ply, hp, s);
        break;
      }
      if (moved) {
        makeNodeMove(node, h.horizonMoves[hp][k], undo);
      } else {
        undo.whole = true;
        undo.before = node;
      }
      current = hp + 1;
    }
    if (movedAtLimit) {
      h.horizonMoveIndex[horizonLimit] = 0;
      h.horizonMoveCount[horizonLimit] = 0;
    }
    if (hp < 1) hp = 1;
    ++h.horizonMoveIndex[hp];
    int changed = hp;
    for (int n = hp; n >= 2; --n) {
      if (h.horizonMoveIndex[n] > h.horizonMoveCount[n]) {
        ++h.horizonMoveIndex[n - 1];
        h.horizonMoveIndex[n] = 0;
        h.horizonMoveCount[n] = 0;
        changed = n - 1;
      }
    }
    // The moves of the plies from `changed` on are taken back.
    while (current > changed) {
      --current;
      unmakeNodeMove(node, horizonUndo_[static_cast<unsigned>(current)]);
    }
  }
  while (current > 1) {
    --current;
    unmakeNodeMove(node, horizonUndo_[static_cast<unsigned>(current)]);
  }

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

namespace {

// A piece's value by its code + 6.
constexpr std::array<int, 13> kValueOfCode = [] {
  std::array<int, 13> values{};
  for (int code = -kKing; code <= kKing; ++code) {
    values[static_cast<unsigned>(code + kKing)] = pieceValueOf(code);
  }
  return values;
}();

inline int valueOf(int code) {
  return kValueOfCode[static_cast<unsigned>(code + kKing)];
}

// The captures of `Side` that the horizon keeps, in their order, written
// from entry 1 of `list` with their sort keys in `keys`; returns how many.
// A capture is kept when it is the only legal move or a queen promotion;
// otherwise it is dropped, once two are kept, when its gain is below the
// last kept one's; kept when it takes at least its own value or lands where
// the enemy does not attack; near the leaf (horizon plies 1 and 2) kept when
// another piece of its side covers the square; else dropped. The key is the
// gain read on the board, where an en passant target is empty.
template <int Side>
int keptCaptures(const CaptureList& captures, const PieceSets& sets, int horizonPly,
                 HorizonList& list, std::array<int, kListSlots>& keys) {
  const bool onlyMove = captures.legalCount == 1;
  const std::uint64_t occupied = sets.occupied();
  int stored = 0;
  int lastGain = 0;
  for (int i = 0; i < captures.count; ++i) {
    const Capture& c = captures.list[static_cast<unsigned>(i)];
    const int capturedValue = valueOf(c.captured);
    const int moverValue = valueOf(c.mover);
    const int gain = capturedValue - moverValue;
    bool keep = true;
    if (onlyMove || c.specialCode == kPromoteQueen) {
      keep = true;
    } else if (stored > 1 && gain < lastGain) {
      keep = false;
    } else if (capturedValue >= moverValue) {
      keep = true;
    } else if (!detail::attackedOn<Side>(sets, occupied, c.to)) {
      keep = true;
    } else if (horizonPly < 3) {
      // Attacked, but covered by another piece of the mover's side?
      const std::uint64_t moverSquare = square_bits::setOf(c.from);
      keep = detail::attackedOn<1 - Side>(sets, occupied & ~moverSquare, c.to, moverSquare);
    } else {
      keep = false;
    }
    if (keep) {
      ++stored;
      list[static_cast<unsigned>(stored)] = c;
      keys[static_cast<unsigned>(stored)] =
          (c.specialCode == kEnPassant ? 0 : capturedValue) - moverValue;
      lastGain = gain;
    }
  }
  return stored;
}

}  // namespace

namespace {

// The scan's captures through the filter of keptCaptures, kept as they come
// (the scan covers only sides with two legal moves or more, none of them the
// only move).
template <int Side>
class HorizonFilter {
 public:
  HorizonFilter(const PieceSets& sets, int horizonPly, HorizonList& list,
                std::array<int, kListSlots>& keys)
      : sets_(sets),
        occupied_(sets.occupied()),
        nearTheLeaf_(horizonPly < 3),
        list_(list),
        keys_(keys) {}

  [[gnu::always_inline]] void capture(int from, int to, int mover, int captured, int code) {
    const int capturedValue = valueOf(captured);
    const int moverValue = valueOf(mover);
    const int gain = capturedValue - moverValue;
    bool keep = true;
    if (code == kPromoteQueen) {
      keep = true;
    } else if (stored_ > 1 && gain < lastGain_) {
      keep = false;
    } else if (capturedValue >= moverValue) {
      keep = true;
    } else if (!detail::attackedOn<Side>(sets_, occupied_, to)) {
      keep = true;
    } else if (nearTheLeaf_) {
      const std::uint64_t moverSquare = square_bits::setOf(from);
      keep = detail::attackedOn<1 - Side>(sets_, occupied_ & ~moverSquare, to, moverSquare);
    } else {
      keep = false;
    }
    if (keep) {
      ++stored_;
      list_[static_cast<unsigned>(stored_)] = Capture::of(from, to, mover, captured, code);
      keys_[static_cast<unsigned>(stored_)] = (code == kEnPassant ? 0 : capturedValue) - moverValue;
      lastGain_ = gain;
    }
  }

  int stored() const { return stored_; }

 private:
  const PieceSets& sets_;
  std::uint64_t occupied_;
  bool nearTheLeaf_;
  HorizonList& list_;
  std::array<int, kListSlots>& keys_;
  int stored_ = 0;
  int lastGain_ = 0;
};

}  // namespace

// The scan counts squares of sets.
template <int Side>
QV_WITH_POPCOUNT int Engine::keptHorizonCaptures(int horizonPly, SearchNode& node,
                                                 HorizonList& list,
                                                 std::array<int, kListSlots>& keys) {
  HorizonFilter<Side> filter(node.sets, horizonPly, list, keys);
  bool inCheck = false;
  if (move_walk::scanCaptures<Side>(node.pos, node.sets, reach_[Side], filter, inCheck)) {
    captures_.inCheck = inCheck;
    captures_.legalCount = 2;
    return filter.stored();
  }
  capturesFromTheWholeList(node.pos, node.sets, Side, captures_);
  if (captures_.legalCount == 0) {
    const NoMovesFinding flag =
        captures_.inCheck ? NoMovesFinding::kCheckmated : NoMovesFinding::kStalemated;
    (Side == kBlack ? noMoves_.blackNoMoves : noMoves_.whiteNoMoves) = flag;
  }
  return keptCaptures<Side>(captures_, node.sets, horizonPly, list, keys);
}

// Written into horizonSearch at both its calls: a call of its own costs a
// frame at every node.
[[gnu::always_inline]] inline void Engine::buildHorizonList(int horizonPly, SearchNode& node,
                                                            bool firstOnly) {
  HorizonTables& h = horizon_;
  const int side = sideAtPly(state_.searchDepth + horizonPly);
  HorizonList& list = h.horizonMoves[horizonPly];
  std::array<int, kListSlots> keys;  // left unset beyond the count
  const int stored = side == kWhite ? keptHorizonCaptures<kWhite>(horizonPly, node, list, keys)
                                    : keptHorizonCaptures<kBlack>(horizonPly, node, list, keys);
  h.horizonMoveCount[horizonPly] = static_cast<std::int16_t>(stored);
  if (stored == 0) return;
  h.horizonMoveIndex[horizonPly] = 1;
  if (stored == 1) return;
  if (firstOnly) {
    // Only the first entry is ever played: the first of the highest key.
    int best = 1;
    for (int i = 2; i <= stored; ++i) {
      if (keys[static_cast<unsigned>(i)] > keys[static_cast<unsigned>(best)]) best = i;
    }
    list[1] = list[static_cast<unsigned>(best)];
    return;
  }
  // The exchange sort's order: highest key first, equal keys as stored.
  for (int i = 2; i <= stored; ++i) {
    const Capture entry = list[static_cast<unsigned>(i)];
    const int key = keys[static_cast<unsigned>(i)];
    int j = i;
    while (j > 1 && keys[static_cast<unsigned>(j - 1)] < key) {
      list[static_cast<unsigned>(j)] = list[static_cast<unsigned>(j - 1)];
      keys[static_cast<unsigned>(j)] = keys[static_cast<unsigned>(j - 1)];
      --j;
    }
    list[static_cast<unsigned>(j)] = entry;
    keys[static_cast<unsigned>(j)] = key;
  }
}

[[gnu::always_inline]] inline void Engine::testHorizonCutoffs(int ply, int n, int s) {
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

[[gnu::always_inline]] inline void Engine::backUpHorizonScores(int ply, int n, int s) {
  HorizonTables& h = horizon_;
  if (n < 1) {
    h.horizonScore[1] = static_cast<std::int16_t>(s);
    return;
  }
  const auto takesHighest = [ply](int j) { return isOdd(ply + j); };
  // Whether the score of the node the walk up has reached was written by
  // this back-up so far.
  bool changed = false;
  if (h.horizonMoveIndex[n] == 1) {
    h.horizonScore[n] = static_cast<std::int16_t>(s);
    changed = true;
  }
  if ((takesHighest(n) && h.horizonScore[n] < s) || (!takesHighest(n) && h.horizonScore[n] > s)) {
    h.horizonScore[n] = static_cast<std::int16_t>(s);
    changed = true;
  }
  if (n == 1) return;
  // A node on its first move holds its child's score since the last
  // back-up, so it takes it again only when this back-up wrote the child's;
  // once the child is unchanged and a node has moves left, nothing above
  // changes, and the walk stops.
  bool complete = true;
  bool childChanged = false;
  bool parentChanged = false;
  for (int k = n; k >= 1; --k) {
    if (h.horizonMoveIndex[k] < h.horizonMoveCount[k]) complete = false;
    if (k < n && childChanged && h.horizonMoveIndex[k] == 1) {
      h.horizonScore[k] = h.horizonScore[k + 1];
      changed = true;
    }
    if (complete && k >= 2) {
      const int child = h.horizonScore[k];
      const int parent = h.horizonScore[k - 1];
      if ((takesHighest(k) && child < parent) || (!takesHighest(k) && child > parent)) {
        h.horizonScore[k - 1] = static_cast<std::int16_t>(child);
        parentChanged = true;
      }
    }
    if (!complete && !changed) return;
    childChanged = changed;
    changed = parentChanged;
    parentChanged = false;
  }
}

}  // namespace qv
