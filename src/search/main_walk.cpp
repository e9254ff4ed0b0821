// The main tree walk: sweeps that restart from the root, the per-ply lists,
// the cut-offs and the backing-up of scores.
#include "board/attacks.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "eval/piece_values.h"
#include "search/engine.h"

namespace qv {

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
    if (k <= walk_.plyMoveCount[ply]) makeMove(board_, walk_.plyMoves[ply][k]);
    if (ply == depth) {
      const int score = horizonSearch(ply);
      if (ply == 1) walk_.rootScores[walk_.plyMoveIndex[1]] = static_cast<std::int16_t>(score);
      testCutoffs(ply, score);
      backUpScores(ply, score);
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
  const int side = sideAtPly(ply);
  generateMoves(board_, side, generated_);
  const int count = generated_.count;
  if (count == 0) {
    const std::int16_t flag = isKingAttacked(board_, side) ? kCheckmated : kStalemated;
    (side == kBlack ? eval_.blackNoMoves : eval_.whiteNoMoves) = flag;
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

}  // namespace qv
