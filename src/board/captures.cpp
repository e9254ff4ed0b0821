// The captures for the capture search, made by the walk of move_walk.h with
// the capture recorder (in a unit of its own, so that its inlining is its
// own).
#include "board/attacks.h"
#include "board/capture_recorder.h"
#include "board/geometry.h"
#include "board/move_counter.h"
#include "board/move_walk.h"
#include "board/movegen.h"

namespace qv {
namespace {

using move_walk::CaptureRecorder;
using move_walk::LookFromTheKing;
using move_walk::MoveCounter;
using move_walk::MoveWalk;

// The whole legal list of `side`, moves onto a king in check listed,
// filtered to the captures. This serves the boards the look from the king
// does not cover (king squares not naming the side's only king) and the
// sides with fewer than two legal moves, where the only move is kept
// whatever it is.
void pickFromTheWholeList(Position& pos, const PieceSets& sets, int side, CaptureList& out) {
  out.inCheck = kingAttacked(pos, side);
  MoveList moves;
  generateTreeMoves(pos, &sets, side, moves);
  out.legalCount = moves.count < 2 ? moves.count : 2;
  out.count = 0;
  for (int i = 1; i <= moves.count; ++i) {
    const MoveRecord& r = moves[i];
    const bool captures = side == kWhite ? r.captured < 0 : r.captured > 0;
    if (!captures && moves.count != 1 && r.specialCode != kPromoteQueen) continue;
    out.list[static_cast<unsigned>(out.count++)] =
        Capture{static_cast<std::uint8_t>(square_bits::bitOf(r.fromX, r.fromY)),
                static_cast<std::uint8_t>(square_bits::bitOf(r.toX, r.toY)),
                static_cast<std::int8_t>(pos.board(r.fromX, r.fromY)),
                static_cast<std::int8_t>(r.captured), static_cast<std::int8_t>(r.specialCode)};
  }
}

// The captures of `Side` by the walk, where the king squares name the
// side's only king and it has two legal moves or more; false, with `out`
// to be made anew, on any other board.
template <int Side>
QV_WITH_POPCOUNT bool walkCaptures(const Position& pos, const PieceSets& sets, CaptureList& out,
                                   PieceReach& reach) {
  const int king = move_walk::onlyKing<Side>(pos, sets);
  if (king < 0) return false;
  const LookFromTheKing<Side> legality(sets, king);
  const std::uint64_t reaching = move_walk::updateReach<Side>(reach, sets, sets.of[1 - Side][0]);
  const MoveWalk<Side, LookFromTheKing<Side>> walk(pos.board, sets, KingCaptures::kListed, legality,
                                                   &reach);
  CaptureRecorder<Side> captures(pos.board, sets, reaching, out);
  walk.run(captures);
  if (!captures.twoLegalMovesSeen(walk)) {
    MoveCounter<Side> counter(sets.of[Side][kPawn]);
    walk.run(counter);
    if (counter.count() < 2) return false;
  }
  out.legalCount = 2;
  out.inCheck = legality.inCheck();
  return true;
}

template <int Side>
void captures(Position& pos, const PieceSets& sets, CaptureList& out, PieceReach& reach) {
  if (!walkCaptures<Side>(pos, sets, out, reach)) pickFromTheWholeList(pos, sets, Side, out);
}

}  // namespace

void generateCaptures(Position& pos, int side, CaptureList& out) {
  const PieceSets sets = pieceSetsOf(pos.board);
  PieceReach reach;
  generateCaptures(pos, sets, side, out, reach);
}

void generateCaptures(Position& pos, const PieceSets& sets, int side, CaptureList& out,
                      PieceReach& reach) {
  if (side == kWhite) {
    captures<kWhite>(pos, sets, out, reach);
  } else {
    captures<kBlack>(pos, sets, out, reach);
  }
}

}  // namespace qv
