// The generation trial by trial: the walk of move_walk.h with nothing
// restricted beforehand, and each move it gives tried before it is recorded.
#include "board/trial_moves.h"

#include <cstdint>

#include "board/cell_sets.h"
#include "board/colour_rules.h"
#include "board/geometry.h"
#include "board/move_list_recorder.h"
#include "board/move_walk.h"

namespace qv {
namespace {

using move_walk::MoveListRecorder;
using move_walk::Moves;
using move_walk::MoveWalk;

template <int Side>
bool tryMove(Position& pos, const Move& m) {
  using C = Colour<Side>;
  Board& b = pos.board;
  const std::int16_t saved = b(m.toX, m.toY);
  b(m.toX, m.toY) = b(m.fromX, m.fromY);
  b(m.fromX, m.fromY) = 0;
  const int victimY = m.toY - C::forward;  // the pawn taken en passant stands behind the target
  if (m.specialCode == kEnPassant) b(m.toX, victimY) = 0;
  if (b(m.toX, m.toY) == C::sign * kKing) {
    C::kingX(pos) = m.toX;
    C::kingY(pos) = m.toY;
  }
  const bool illegal = C::attacked(pos);
  b(m.fromX, m.fromY) = b(m.toX, m.toY);
  b(m.toX, m.toY) = saved;
  if (m.specialCode == kEnPassant) b(m.toX, victimY) = static_cast<std::int16_t>(-C::sign * kPawn);
  if (b(m.fromX, m.fromY) == C::sign * kKing) {
    C::kingX(pos) = m.fromX;
    C::kingY(pos) = m.fromY;
  }
  return !illegal;
}

// Legality as the walk asks for it when every move is tried: no square is
// ruled out beforehand, king steps and en passant are left to the trial,
// and the castling path is tested with the king squares put on each of its
// squares in turn, then on the king's.
template <int Side>
class TrialLegality {
 public:
  explicit TrialLegality(Position& pos) : pos_(pos) {}

  std::uint64_t targetsFor(int) const { return ~std::uint64_t{0}; }
  bool kingMayStep(int, int) const { return true; }
  bool enPassantLegal(int, int, int) const { return true; }

  bool castlingPathSafe(int x2, int x3) const {
    using C = Colour<Side>;
    bool unsafe = false;
    for (const int x : {5, x2, x3}) {
      C::kingX(pos_) = static_cast<std::int16_t>(x);
      C::kingY(pos_) = static_cast<std::int16_t>(C::homeRow);
      if (C::attacked(pos_)) unsafe = true;
    }
    C::kingX(pos_) = 5;
    C::kingY(pos_) = static_cast<std::int16_t>(C::homeRow);
    return !unsafe;
  }

 private:
  Position& pos_;
};

// The list's recorder behind the trial: every move is tried, and one that
// fails is not recorded, nor one onto the enemy king where those are refused.
template <int Side>
class TriedMoves {
 public:
  static constexpr Moves kMoves = Moves::kAll;

  TriedMoves(Position& pos, MoveList& list, KingCaptures kingCaptures)
      : pos_(pos), list_(pos.board, list), refused_(kingCaptures == KingCaptures::kRefused) {}

  template <class Walk>
  std::uint64_t piecesToWalk(const Walk& walk) const {
    return walk.own();
  }

  void moves(int from, int type, std::uint64_t to) {
    move_walk::inRecordOrder(from, type, to,
                             [&](int target) { move(from, target, kOrdinaryMove); });
  }

  void move(int from, int to, int code) {
    const Move m = moveOfBits(from, to, code);
    if (!tryMove<Side>(pos_, m)) return;
    if (refused_ && pos_.board(m.toX, m.toY) == -Colour<Side>::sign * kKing) return;
    list_.move(from, to, code);
  }

 private:
  Position& pos_;
  MoveListRecorder<Side> list_;
  bool refused_;
};

template <int Side>
void generateByTrial(Position& pos, MoveList& list, KingCaptures kingCaptures) {
  const std::int16_t* c = pos.board.cells.data();
  const TrialLegality<Side> legality(pos);
  const MoveWalk<Side, TrialLegality<Side>> walk(pos.board, pieceMask<Side>(c),
                                                 pieceMask<1 - Side>(c), 0, legality);
  TriedMoves<Side> recorder(pos, list, kingCaptures);
  walk.run(recorder);
}

}  // namespace

bool tryWhiteMove(Position& pos, const Move& move) {
  return tryMove<kWhite>(pos, move);
}

bool tryBlackMove(Position& pos, const Move& move) {
  return tryMove<kBlack>(pos, move);
}

void generateByTrial(Position& pos, int side, MoveList& moves, KingCaptures kingCaptures) {
  if (side == kWhite) {
    generateByTrial<kWhite>(pos, moves, kingCaptures);
  } else {
    generateByTrial<kBlack>(pos, moves, kingCaptures);
  }
}

}  // namespace qv
