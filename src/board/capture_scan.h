// The captures the capture search looks at, found in one pass written for
// them alone: the search asks for them at every node of its capture search.
// They are the captures the walk with the capture recorder finds
// (capture_recorder.h), in the same order, handed to a sink one by one as
// they are found: the engine's filter takes them so, and CaptureList's
// recorder (captures.cpp) writes them down.
//
// The pass: the same look from the king and kept reach; the pieces that may
// capture are visited in record order, and each one's captures are handed
// over in it: a pawn's en passant (the a-file side first), its step onto the
// last row (as a queen) and its two captures (the a-file side first, each
// promotion as queen, rook, bishop and knight); a knight's in the order of
// its jumps; a slider's ray by ray (a ray holds one capture at most, its
// first piece); the king's in the order of its steps. The legal moves are
// then counted up to two as the recorder counts them.
#pragma once

#include <bit>
#include <cstdint>

#include "board/board.h"
#include "board/colour_rules.h"
#include "board/generated_moves.h"
#include "board/geometry.h"
#include "board/king_look.h"
#include "board/move_counter.h"
#include "board/move_walk.h"
#include "board/piece_sets.h"
#include "board/square_attacks.h"

namespace qv::move_walk {

// The captures of `Side` on `pos` (its pieces `sets`, the side's reach kept
// in `reach`), each handed to sink.capture(from, to, mover, captured,
// specialCode) with the codes of its squares as a record holds them (the
// pawn taken for en passant); `inCheck` tells whether the side's king is
// attacked. For the usual board only: where the king squares do not name
// the side's only king, or the side has fewer than two legal moves, it
// returns false, and the captures handed over do not count (the whole list
// settles those boards).
template <int Side, class Sink>
[[gnu::always_inline]] inline bool scanCaptures(const Position& pos, const PieceSets& sets,
                                                PieceReach& reach, Sink& sink, bool& inCheck) {
  using C = Colour<Side>;
  using square_bits::kTables;
  using square_bits::rowSet;
  using square_bits::setOf;
  const int king = onlyKing<Side>(pos, sets);
  if (king < 0) return false;
  const auto& mine = sets.of[Side];
  const std::uint64_t own = mine[0];
  const std::uint64_t enemy = sets.of[1 - Side][0];
  const std::uint64_t occupied = own | enemy;
  const detail::KingLook look = detail::lookFrom<Side>(sets, king, own, occupied);
  inCheck = look.inCheck;
  const std::uint64_t reaching = updateReach<Side>(reach, sets, enemy);
  const std::int16_t* cells = pos.board.cells.data();
  const auto codeOn = [cells](int bit) { return cells[square_bits::cellOfBit(bit)]; };
  const auto backward = [](std::uint64_t squares, int shift) {
    return Side == kWhite ? squares << shift : squares >> shift;
  };

  // Toward the a-file a pawn's capture is 9 bits for white and 7 for black.
  constexpr int kTowardA = Side == kWhite ? 9 : 7;
  constexpr int kTowardH = Side == kWhite ? 7 : 9;
  constexpr int kStep = 8 * C::forward;
  constexpr int kPawnCode = C::sign * kPawn;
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

  // As many as a list holds.
  int found = 0;
  const auto hand = [&](int from, int to, int mover, int captured, int code) {
    if (found >= MoveList::kCapacity) return;
    ++found;
    sink.capture(from, to, mover, captured, code);
  };
  // Inlined: a call would keep the scan's state in memory across it.
  const auto pawnTo = [&](int from, int to) __attribute__((always_inline)) {
    const int captured = codeOn(to);
    if (square_bits::yOf(to) == C::promotionRow) {
      for (int code = kPromoteQueen; code >= kPromoteKnight; --code) {
        hand(from, to, kPawnCode, captured, code);
      }
    } else {
      hand(from, to, kPawnCode, captured, kOrdinaryMove);
    }
  };
  while (sources != 0) {
    const int from = takeFirstInRecordOrder<Side>(sources);
    if (holds(pawns, from)) {
      const int y = square_bits::yOf(from);
      if (y == C::promotionRow) continue;
      const std::uint64_t allowed = look.targetsFor(from);
      const int x = square_bits::xOf(from);
      const int ahead = from + kStep;
      if (y == C::passantRow && doubleStep) {
        const int lastToX = b.stateCell(state::lastToX);
        if (board_cells::onBoard(lastToX, C::passantRow) &&
            b(lastToX, C::passantRow) == -kPawnCode) {
          const LookFromTheKing<Side> legality(sets, king);
          for (const int side : {-1, 1}) {
            const int to = ahead + side;
            if (x + side == lastToX && legality.enPassantLegal(from, to, from + side)) {
              hand(from, to, kPawnCode, -kPawnCode, kEnPassant);
            }
          }
        }
      }
      if (!holds(occupied, ahead) && holds(allowed & lastRow, ahead)) {
        hand(from, ahead, kPawnCode, codeOn(ahead), kPromoteQueen);
      }
      const std::uint64_t taken = enemy & allowed;
      if (x > 1 && holds(taken, ahead - 1)) pawnTo(from, ahead - 1);
      if (x < 8 && holds(taken, ahead + 1)) pawnTo(from, ahead + 1);
    } else if (from == king) {
      const square_bits::Jumps& steps = kTables.kingSteps[from];
      const std::uint64_t withoutKing = occupied ^ setOf(from);
      for (int i = 0; i < steps.count; ++i) {
        const int to = steps.bits[static_cast<unsigned>(i)];
        if (holds(enemy, to) && !detail::attackedOn<Side>(sets, withoutKing, to)) {
          hand(from, to, C::sign * kKing, codeOn(to), kOrdinaryMove);
        }
      }
    } else {
      const int mover = codeOn(from);
      std::uint64_t to = reach.of[static_cast<unsigned>(from)] & enemy & look.targetsFor(from);
      if ((to & (to - 1)) == 0) {
        if (to != 0) hand(from, std::countr_zero(to), mover, codeOn(std::countr_zero(to)), 0);
      } else if (mover == C::sign * kKnight) {
        const square_bits::Jumps& jumps = kTables.knightJumps[from];
        for (int i = 0; i < jumps.count; ++i) {
          const int target = jumps.bits[static_cast<unsigned>(i)];
          if (holds(to, target)) hand(from, target, mover, codeOn(target), 0);
        }
      } else {
        for (int d = 0; d < 8; ++d) {
          const std::uint64_t onRay = to & kTables.ray[from][d];
          if (onRay != 0) {
            const int target = std::countr_zero(onRay);
            hand(from, target, mover, codeOn(target), 0);
          }
        }
      }
    }
  }
  if (found >= 2) return true;

  // Fewer than two captures: the other moves counted up to two, as the
  // capture recorder counts them, and where that does not reach two, as the
  // counter does.
  int counted = 0;
  for (std::uint64_t p = piecesOf(reach); p != 0 && counted < 2; p &= p - 1) {
    const int bit = std::countr_zero(p);
    counted += std::popcount(reach.of[static_cast<unsigned>(bit)] & ~own & look.targetsFor(bit));
  }
  if (counted >= 2) return true;
  const LookFromTheKing<Side> legality(sets, king);
  const MoveWalk<Side, LookFromTheKing<Side>> walk(pos.board, sets, KingCaptures::kListed, legality,
                                                   &reach);
  const std::uint64_t free = pawns & ~look.pinned & ~rowSet(C::passantRow) & ~lastRow;
  counted += walk.pawnMovesCounted(free, look.evasions);
  const square_bits::Jumps& steps = kTables.kingSteps[king];
  for (int i = 0; i < steps.count && counted < 2; ++i) {
    const int to = steps.bits[static_cast<unsigned>(i)];
    if (!holds(own, to) && legality.kingMayStep(king, to)) ++counted;
  }
  if (counted >= 2) return true;
  MoveCounter<Side> counter(pawns);
  walk.run(counter);
  return counter.count() >= 2;
}

}  // namespace qv::move_walk
