// The horizon search's candidates, made by the move generator's walk in its
// horizon mode (move_walk.h).
#include "board/horizon_candidates.h"

#include "board/attacks.h"
#include "board/geometry.h"
#include "board/move_walk.h"
#include "board/movegen.h"

namespace qv {
namespace {

using board_cells::cellOf;
using board_cells::onBoard;
using move_walk::Collect;
using move_walk::Colour;
using move_walk::Generator;

// The whole legal list of `side`, moves onto a king in check listed,
// filtered to the horizon's candidates. This serves the boards the look
// from the king does not cover (king squares not naming the side's only
// king) and the sides with fewer than two legal moves, where the only move
// is kept whatever it is.
void pickFromTheWholeList(Position& pos, const PieceSets* sets, int side, HorizonCandidates& out) {
  out.inCheck = kingAttacked(pos, side);
  MoveList& moves = out.legalMoves;
  generateTreeMoves(pos, sets, side, moves);
  out.legalCount = moves.count < 2 ? moves.count : 2;
  out.count = 0;
  for (int i = 1; i <= moves.count; ++i) {
    const MoveRecord& r = moves[i];
    const bool captures = side == kWhite ? r.captured < 0 : r.captured > 0;
    if (!captures && moves.count != 1 && r.specialCode != kPromoteQueen) continue;
    out.list[static_cast<unsigned>(out.count++)] = HorizonCandidate{
        static_cast<std::uint8_t>(square_bits::bitOf(r.fromX, r.fromY)),
        static_cast<std::uint8_t>(square_bits::bitOf(r.toX, r.toY)),
        static_cast<std::int8_t>(pos.board(r.fromX, r.fromY)), static_cast<std::int8_t>(r.captured),
        static_cast<std::int8_t>(r.specialCode)};
  }
}

// The horizon's candidates of `Side`: generated in the horizon mode where
// the king squares name the side's only king and it has two legal moves or
// more, else picked from the whole list. The check flag, which an en passant
// or castling trial sets, is put back.
template <int Side>
void horizonCandidates(Position& pos, const PieceSets* sets, HorizonCandidates& out) {
  using C = Colour<Side>;
  const int kx = C::kingX(pos);
  const int ky = C::kingY(pos);
  if (onBoard(kx, ky)) {
    const int kingCell = cellOf(kx, ky);
    if (sets == nullptr) {
      // Without sets beside the board, the candidates are made from the
      // board's own.
      const PieceSets boardSets = pieceSetsOf(pos.board);
      horizonCandidates<Side>(pos, &boardSets, out);
      return;
    }
    if (sets->of[Side][kKing] == board_cells::setOfCell(kingCell)) {
      const std::int16_t flag = C::flag(pos);
      Generator<Side, false, Collect::kHorizon> candidates(pos, &out, kingCell,
                                                           KingCaptures::kListed, sets);
      candidates.run();
      const int legal = candidates.twoLegalMovesSeen() ? 2 : candidates.legalMoves();
      C::flag(pos) = flag;
      if (legal >= 2) {
        out.legalCount = 2;
        out.inCheck = candidates.inCheck();
        return;
      }
    }
  }
  pickFromTheWholeList(pos, sets, Side, out);
}

}  // namespace

void generateHorizonCandidates(Position& pos, int side, HorizonCandidates& out) {
  if (side == kWhite) {
    horizonCandidates<kWhite>(pos, nullptr, out);
  } else {
    horizonCandidates<kBlack>(pos, nullptr, out);
  }
}

void generateHorizonCandidates(Position& pos, const PieceSets& sets, int side,
                               HorizonCandidates& out) {
  if (side == kWhite) {
    horizonCandidates<kWhite>(pos, &sets, out);
  } else {
    horizonCandidates<kBlack>(pos, &sets, out);
  }
}

}  // namespace qv
