// The horizon search: captures, queen promotions and forced replies played
// out from a leaf of the main walk, each pass restarting from the leaf.
#include <utility>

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
        generateMoves(board_, side, generated_);
        if (generated_.count == 0) {
          const std::int16_t flag = isKingAttacked(board_, side) ? kCheckmated : kStalemated;
          (side == kBlack ? eval_.blackNoMoves : eval_.whiteNoMoves) = flag;
        }
        buildHorizonList(hp, generated_);
      }
      const int k = h.horizonMoveIndex[hp];
      const bool moved = k >= 1 && k <= h.horizonMoveCount[hp];
      if (moved) makeMove(board_, h.horizonMoves[hp][k]);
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
  if (horizonInCheck) score = best;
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

}  // namespace qv
