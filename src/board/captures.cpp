// The captures for the capture search: the scan of capture_scan.h written
// down as a CaptureList for the search, the walk of move_walk.h with the
// capture recorder for the other callers, and the whole list filtered for
// the boards both leave (in a unit of its own, so that its inlining is its
// own).
#include <cstdint>

#include "board/attacks.h"
#include "board/capture_recorder.h"
#include "board/capture_scan.h"
#include "board/geometry.h"
#include "board/move_counter.h"
#include "board/move_walk.h"
#include "board/movegen.h"

namespace qv {

void capturesFromTheWholeList(Position& pos, const PieceSets& sets, int side, CaptureList& out) {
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
        Capture::of(square_bits::bitOf(r.fromX, r.fromY), square_bits::bitOf(r.toX, r.toY),
                    pos.board(r.fromX, r.fromY), r.captured, r.specialCode);
  }
}

namespace {

using move_walk::CaptureRecorder;
using move_walk::LookFromTheKing;
using move_walk::MoveCounter;
using move_walk::MoveWalk;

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

// The scan's captures written down as a CaptureList.
class CaptureListSink {
 public:
  explicit CaptureListSink(CaptureList& out) : out_(out) { out_.count = 0; }
  void capture(int from, int to, int mover, int captured, int code) {
    out_.list[static_cast<unsigned>(out_.count++)] = Capture::of(from, to, mover, captured, code);
  }

 private:
  CaptureList& out_;
};

template <int Side>
QV_WITH_POPCOUNT bool scanCaptures(const Position& pos, const PieceSets& sets, CaptureList& out,
                                   PieceReach& reach) {
  CaptureListSink sink(out);
  if (!move_walk::scanCaptures<Side>(pos, sets, reach, sink, out.inCheck)) return false;
  out.legalCount = 2;
  return true;
}

}  // namespace

void generateCaptures(Position& pos, int side, CaptureList& out) {
  const PieceSets sets = pieceSetsOf(pos.board);
  PieceReach reach;
  const bool walked = side == kWhite ? walkCaptures<kWhite>(pos, sets, out, reach)
                                     : walkCaptures<kBlack>(pos, sets, out, reach);
  if (!walked) capturesFromTheWholeList(pos, sets, side, out);
}

void generateCaptures(Position& pos, const PieceSets& sets, int side, CaptureList& out,
                      PieceReach& reach) {
  const bool scanned = side == kWhite ? scanCaptures<kWhite>(pos, sets, out, reach)
                                      : scanCaptures<kBlack>(pos, sets, out, reach);
  if (!scanned) capturesFromTheWholeList(pos, sets, side, out);
}

}  // namespace qv
