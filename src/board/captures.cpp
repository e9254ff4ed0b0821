// The captures for the capture search, made by the walk of move_walk.h with
// the capture recorder (in a unit of its own, so that its inlining is its
// own).
#include <bit>
#include <cstdint>

#include "board/attacks.h"
#include "board/capture_recorder.h"
#include "board/colour_rules.h"
#include "board/geometry.h"
#include "board/king_look.h"
#include "board/move_counter.h"
#include "board/move_walk.h"
#include "board/movegen.h"
#include "board/square_attacks.h"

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

// The captures the walk with the capture recorder finds (walkCaptures),
// found in one pass written for them alone: the capture search asks for
// them at every node. The same look from the king and kept reach; the
// pieces that may capture are visited in the record order and each one's
// captures written in it: a pawn's en passant (the a-file side first), its
// step onto the last row (as a queen) and its two captures (the a-file side
// first, each promotion as queen, rook, bishop and knight); a knight's in
// the order of its jumps; a slider's ray by ray (a ray holds one capture at
// most: its first piece); the king's in the order of its steps. The legal
// moves are then counted up to two as the recorder counts them.
template <int Side>
QV_WITH_POPCOUNT bool scanCaptures(const Position& pos, const PieceSets& sets, CaptureList& out,
                                   PieceReach& reach) {
  using C = Colour<Side>;
  using square_bits::kTables;
  using square_bits::rowSet;
  using square_bits::setOf;
  const int king = move_walk::onlyKing<Side>(pos, sets);
  if (king < 0) return false;
  const auto& mine = sets.of[Side];
  const std::uint64_t own = mine[0];
  const std::uint64_t enemy = sets.of[1 - Side][0];
  const std::uint64_t occupied = own | enemy;
  const detail::KingLook look = detail::lookFrom<Side>(sets, king, own, occupied);
  const std::uint64_t reaching = move_walk::updateReach<Side>(reach, sets, enemy);
  const std::int16_t* cells = pos.board.cells.data();
  const auto codeOn = [cells](int bit) { return cells[square_bits::cellOfBit(bit)]; };
  const auto backward = [](std::uint64_t squares, int shift) {
    return Side == kWhite ? squares << shift : squares >> shift;
  };

  // Toward the a-file a pawn's capture is 9 bits for white and 7 for black.
  constexpr int kTowardA = Side == kWhite ? 9 : 7;
  constexpr int kTowardH = Side == kWhite ? 7 : 9;
  constexpr int kStep = 8 * C::forward;
  const std::uint64_t pawns = mine[kPawn];
  const Board& b = pos.board;
  const bool doubleStep = b.stateCell(state::lastToY) == C::passantRow &&
                          b.stateCell(state::lastFromY) == C::enemyDoubleFrom;
  const std::uint64_t lastRow = rowSet(C::promotionRow);
  std::uint64_t sources =
      (pawns & ~square_bits::fileSet(1) & backward(enemy, kTowardA)) |
      (pawns & ~square_bits::fileSet(8) & backward(enemy, kTowardH)) |
      (pawns & (rowSet(C::promotionRow - C::forward) | (doubleStep ? rowSet(C::passantRow) : 0))) |
      reaching;
  if ((kTables.king[king] & enemy) != 0) sources |= setOf(king);

  int n = 0;
  const auto add = [&](int from, int to, int mover, int captured, int code) {
    if (n >= MoveList::kCapacity) return;
    out.list[static_cast<unsigned>(n++)] =
        Capture{static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to),
                static_cast<std::int8_t>(mover), static_cast<std::int8_t>(captured),
                static_cast<std::int8_t>(code)};
  };
  const auto pawnTo = [&](int from, int to) {
    const int captured = codeOn(to);
    if (square_bits::yOf(to) == C::promotionRow) {
      for (int code = kPromoteQueen; code >= kPromoteKnight; --code) {
        add(from, to, C::sign * kPawn, captured, code);
      }
    } else {
      add(from, to, C::sign * kPawn, captured, kOrdinaryMove);
    }
  };
  while (sources != 0) {
    int from;
    if constexpr (Side == kWhite) {
      from = std::countr_zero(sources);
      sources &= sources - 1;
    } else {
      from = 63 - std::countl_zero(sources);
      sources &= ~setOf(from);
    }
    const std::uint64_t allowed = look.targetsFor(from);
    if (move_walk::holds(pawns, from)) {
      const int y = square_bits::yOf(from);
      if (y == C::promotionRow) continue;
      const int x = square_bits::xOf(from);
      const int ahead = from + kStep;
      if (y == C::passantRow && doubleStep) {
        const int lastToX = b.stateCell(state::lastToX);
        if (board_cells::onBoard(lastToX, C::passantRow) &&
            b(lastToX, C::passantRow) == -C::sign * kPawn) {
          const move_walk::LookFromTheKing<Side> legality(sets, king);
          for (const int side : {-1, 1}) {
            const int to = ahead + side;
            if (x + side == lastToX && legality.enPassantLegal(from, to, from + side)) {
              add(from, to, C::sign * kPawn, -C::sign * kPawn, kEnPassant);
            }
          }
        }
      }
      if (!move_walk::holds(occupied, ahead) && move_walk::holds(allowed & lastRow, ahead)) {
        add(from, ahead, C::sign * kPawn, codeOn(ahead), kPromoteQueen);
      }
      const std::uint64_t taken = enemy & allowed;
      if (x > 1 && move_walk::holds(taken, ahead - 1)) pawnTo(from, ahead - 1);
      if (x < 8 && move_walk::holds(taken, ahead + 1)) pawnTo(from, ahead + 1);
    } else if (from == king) {
      const square_bits::Jumps& steps = kTables.kingSteps[from];
      const std::uint64_t unoccupiedByKing = occupied & ~setOf(from);
      for (int i = 0; i < steps.count; ++i) {
        const int to = steps.bits[static_cast<unsigned>(i)];
        if (move_walk::holds(enemy, to) && !detail::attackedOn<Side>(sets, unoccupiedByKing, to)) {
          add(from, to, C::sign * kKing, codeOn(to), kOrdinaryMove);
        }
      }
    } else {
      const int mover = codeOn(from);
      const int type = mover * C::sign;
      std::uint64_t to = reach.of[static_cast<unsigned>(from)] & enemy & allowed;
      if ((to & (to - 1)) == 0) {
        if (to != 0) add(from, std::countr_zero(to), mover, codeOn(std::countr_zero(to)), 0);
      } else if (type == kKnight) {
        const square_bits::Jumps& jumps = kTables.knightJumps[from];
        for (int i = 0; i < jumps.count; ++i) {
          const int target = jumps.bits[static_cast<unsigned>(i)];
          if (move_walk::holds(to, target)) add(from, target, mover, codeOn(target), 0);
        }
      } else {
        for (int d = 0; d < 8; ++d) {
          const std::uint64_t onRay = to & kTables.ray[from][d];
          if (onRay != 0)
            add(from, std::countr_zero(onRay), mover, codeOn(std::countr_zero(onRay)), 0);
        }
      }
    }
  }
  out.count = n;
  out.inCheck = look.inCheck;
  out.legalCount = 2;
  if (n >= 2) return true;

  // Fewer than two captures: the other moves counted up to two, as the
  // capture recorder counts them, and where that does not reach two, as the
  // counter does.
  int counted = 0;
  for (std::uint64_t p = move_walk::piecesOf(reach); p != 0 && counted < 2; p &= p - 1) {
    const int bit = std::countr_zero(p);
    counted += std::popcount(reach.of[static_cast<unsigned>(bit)] & ~own & look.targetsFor(bit));
  }
  if (counted < 2) {
    const move_walk::LookFromTheKing<Side> legality(sets, king);
    const move_walk::MoveWalk<Side, move_walk::LookFromTheKing<Side>> walk(
        pos.board, sets, KingCaptures::kListed, legality, &reach);
    const std::uint64_t free = pawns & ~look.pinned & ~rowSet(C::passantRow) & ~lastRow;
    counted += walk.pawnMovesCounted(free, look.evasions);
    const square_bits::Jumps& steps = kTables.kingSteps[king];
    for (int i = 0; i < steps.count && counted < 2; ++i) {
      const int to = steps.bits[static_cast<unsigned>(i)];
      if (!move_walk::holds(own, to) && legality.kingMayStep(king, to)) ++counted;
    }
    if (counted < 2) {
      MoveCounter<Side> counter(pawns);
      walk.run(counter);
      if (counter.count() < 2) return false;
    }
  }
  return true;
}

}  // namespace

void generateCaptures(Position& pos, int side, CaptureList& out) {
  const PieceSets sets = pieceSetsOf(pos.board);
  PieceReach reach;
  const bool walked = side == kWhite ? walkCaptures<kWhite>(pos, sets, out, reach)
                                     : walkCaptures<kBlack>(pos, sets, out, reach);
  if (!walked) pickFromTheWholeList(pos, sets, side, out);
}

void generateCaptures(Position& pos, const PieceSets& sets, int side, CaptureList& out,
                      PieceReach& reach) {
  const bool scanned = side == kWhite ? scanCaptures<kWhite>(pos, sets, out, reach)
                                      : scanCaptures<kBlack>(pos, sets, out, reach);
  if (!scanned) pickFromTheWholeList(pos, sets, side, out);
}

}  // namespace qv
