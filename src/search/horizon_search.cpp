// The horizon search: captures, queen promotions and forced replies played
// out from a leaf of the main walk, each pass restarting from the leaf.
#include <array>

#include "board/attacks.h"
#include "board/geometry.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/square_attacks.h"
#include "eval/piece_values.h"
#include "search/engine.h"

namespace qv {

// Every pass starts again from the leaf and replays the moves selected at
// the horizon plies above the one it ends at; the node of each horizon ply is
// kept (horizonPositions_, the leaf itself for ply 1) instead of replayed.
std::int16_t Engine::horizonSearch(int ply, SearchNode& leaf) {
  HorizonTables& h = horizon_;
  h.horizonMoveIndex.fill(0);
  h.horizonScore.fill(0);
  // The walk leaves no no-moves flag for this evaluation (a node without
  // moves is evaluated instead of searched), so a later evaluation of the
  // leaf gives the same score.
  const int standPatScore = evaluatePosition(leaf);
  const auto nodeAt = [this, &leaf](int hp) -> SearchNode& {
    return hp == 1 ? leaf : horizonPositions_[hp];
  };
  validHorizonPlies_ = 1;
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

  while (h.horizonMoveIndex[1] <= h.horizonMoveCount[1]) {
    int hp = 0;
    bool movedAtLimit = false;
    for (;;) {
      ++hp;
      SearchNode& node = nodeAt(hp);
      if (h.horizonMoveIndex[hp] == 0) {
        buildHorizonList(hp, node, hp == horizonLimit);
        if (hp == 1) horizonInCheck = captures_.inCheck;
      }
      const int k = h.horizonMoveIndex[hp];
      const bool moved = k >= 1 && k <= h.horizonMoveCount[hp];
      if (h.horizonMoveIndex[hp] == 0 || hp == horizonLimit) {
        int s = 0;
        if (moved) {
          // The limit: the best-ordered entry is played and its position
          // credited to the ply above.
          SearchNode& after = horizonPositions_[hp + 1];
          after = node;
          makeNodeMove(after, h.horizonMoves[hp][k]);
          s = evaluatePosition(after);
        } else {
          s = evaluatePosition(node);
        }
        movedAtLimit = hp == horizonLimit && moved;
        --hp;
        testHorizonCutoffs(ply, hp, s);
        backUpHorizonScores(ply, hp, s);
        break;
      }
      if (validHorizonPlies_ <= hp) {
        SearchNode& next = horizonPositions_[hp + 1];
        next = node;
        if (moved) makeNodeMove(next, h.horizonMoves[hp][k]);
        validHorizonPlies_ = hp + 1;
      }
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
    if (validHorizonPlies_ > changed) validHorizonPlies_ = changed;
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

// A kept capture: its index in the capture list and its sort key.
struct KeptCapture {
  int index;
  int key;
};
using KeptCaptures = std::array<KeptCapture, kListSlots>;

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

// The captures of `Side` that the horizon keeps, in their order, as
// captures' indices with their sort keys: `kept` gets them and the count is
// returned. A capture is kept when it is the only legal move or a queen
// promotion; otherwise it is dropped, once two are kept, when its gain is
// below the last kept one's; kept when it takes at least its own value or
// lands where the enemy does not attack; near the leaf (horizon plies 1 and
// 2) kept when another piece of its side covers the square; else dropped.
// The key is the gain read on the board, where an en passant target is
// empty.
template <int Side>
int keptCaptures(const CaptureList& captures, const PieceSets& sets, int horizonPly,
                 KeptCaptures& kept) {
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
      kept[static_cast<unsigned>(stored++)] = {
          i, (c.specialCode == kEnPassant ? 0 : capturedValue) - moverValue};
      lastGain = gain;
    }
  }
  return stored;
}

}  // namespace

void Engine::buildHorizonList(int horizonPly, SearchNode& node, bool firstOnly) {
  HorizonTables& h = horizon_;
  const int side = sideAtPly(state_.searchDepth + horizonPly);
  generateCaptures(node.pos, node.sets, side, captures_, reach_[static_cast<unsigned>(side)]);
  if (captures_.legalCount == 0) {
    const std::int16_t flag = captures_.inCheck ? kCheckmated : kStalemated;
    (side == kBlack ? noMoves_.blackNoMoves : noMoves_.whiteNoMoves) = flag;
  }
  KeptCaptures kept;  // left unset beyond the count
  const int stored = side == kWhite ? keptCaptures<kWhite>(captures_, node.sets, horizonPly, kept)
                                    : keptCaptures<kBlack>(captures_, node.sets, horizonPly, kept);
  h.horizonMoveCount[horizonPly] = static_cast<std::int16_t>(stored);
  if (stored == 0) return;
  h.horizonMoveIndex[horizonPly] = 1;
  PlyList& list = h.horizonMoves[horizonPly];
  if (firstOnly) {
    // Only the first entry is ever played: the first of the highest key.
    int best = 0;
    for (int i = 1; i < stored; ++i) {
      if (kept[static_cast<unsigned>(i)].key > kept[static_cast<unsigned>(best)].key) best = i;
    }
    list[1] = captures_.list[static_cast<unsigned>(kept[static_cast<unsigned>(best)].index)].move();
    return;
  }
  // The exchange sort's order: highest key first, equal keys as stored.
  for (int i = 1; i < stored; ++i) {
    const KeptCapture entry = kept[static_cast<unsigned>(i)];
    int j = i;
    while (j > 0 && kept[static_cast<unsigned>(j - 1)].key < entry.key) {
      kept[static_cast<unsigned>(j)] = kept[static_cast<unsigned>(j - 1)];
      --j;
    }
    kept[static_cast<unsigned>(j)] = entry;
  }
  for (int i = 0; i < stored; ++i) {
    list[i + 1] =
        captures_.list[static_cast<unsigned>(kept[static_cast<unsigned>(i)].index)].move();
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

}  // namespace qv
