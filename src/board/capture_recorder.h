// The recorder of the captures the capture search looks at (CaptureList):
// the captures (en passant included) and promotions to a queen, in the
// walk's order (move_walk.h). The walk visits only the pieces that may have
// one, from the reach of the knights, bishops, rooks and queens kept for it
// (PieceReach), and the same reach then counts the legal moves up to two.
// It needs the look from the king (LookFromTheKing).
#pragma once

#include <bit>
#include <cstdint>

#include "board/board.h"
#include "board/colour_rules.h"
#include "board/generated_moves.h"
#include "board/geometry.h"
#include "board/move_walk.h"
#include "board/piece_sets.h"

namespace qv::move_walk {

template <int Side>
class CaptureRecorder {
 public:
  using C = Colour<Side>;
  static constexpr Moves kMoves = Moves::kCaptures;

  // Starts `out` empty; `sets` are the pieces of `board`, `reaching` the
  // side's knights, bishops, rooks and queens with an enemy piece in reach.
  CaptureRecorder(const Board& board, const PieceSets& sets, std::uint64_t reaching,
                  CaptureList& out)
      : cells_(board.cells.data()), pawns_(sets.of[Side][kPawn]), reaching_(reaching), out_(out) {
    out_.count = 0;
  }

  // The pieces that may have a capture: the pawns beside an enemy piece
  // diagonally ahead, on the row before their last, or on the en passant row
  // after an enemy double step (the walk tests the rest); the knights,
  // bishops, rooks and queens with an enemy piece in reach (`reaching`); the
  // king with one beside it.
  template <class Walk>
  [[gnu::always_inline]] std::uint64_t piecesToWalk(const Walk& walk) const {
    using square_bits::fileSet;
    using square_bits::rowSet;
    const auto backward = [](std::uint64_t s, int shift) {
      return Side == kWhite ? s << shift : s >> shift;
    };
    const std::uint64_t enemy = walk.enemy();
    const Board& b = walk.board();
    const bool doubleStep = b.stateCell(state::lastToY) == C::passantRow &&
                            b.stateCell(state::lastFromY) == C::enemyDoubleFrom;
    const std::uint64_t rows =
        rowSet(C::promotionRow - C::forward) | (doubleStep ? rowSet(C::passantRow) : 0);
    // Toward the a-file the step is 9 bits for white and 7 for black.
    std::uint64_t sources = (pawns_ & ~fileSet(1) & backward(enemy, Side == kWhite ? 9 : 7)) |
                            (pawns_ & ~fileSet(8) & backward(enemy, Side == kWhite ? 7 : 9)) |
                            (pawns_ & rows) | reaching_;
    const int king = walk.legality().look().king;
    if ((square_bits::kTables.king[king] & enemy) != 0) sources |= square_bits::setOf(king);
    return sources;
  }

  void moves(int from, int type, std::uint64_t to) {
    inRecordOrder(from, type, to, [&](int target) {
      add(from, target, C::sign * type, cells_[square_bits::cellOfBit(target)], kOrdinaryMove);
    });
  }

  void move(int from, int to, int code) {
    add(from, to, cells_[square_bits::cellOfBit(from)],
        code == kEnPassant ? -C::sign * kPawn : cells_[square_bits::cellOfBit(to)], code);
  }

  // Whether the side has two legal moves or more, as far as the captures
  // and a count of the other moves up to two show: the knights', bishops',
  // rooks' and queens' from their reach, the pawns' that are neither pinned
  // nor on the en passant row, and the king's steps.
  template <class Walk>
  [[gnu::always_inline]] bool twoLegalMovesSeen(const Walk& walk) const {
    if (out_.count >= 2) return true;
    const auto& legality = walk.legality();
    const detail::KingLook& look = legality.look();
    const PieceReach& reach = *walk.keptReach();
    int counted = 0;
    for (std::uint64_t p = piecesOf(reach); p != 0 && counted < 2; p &= p - 1) {
      const int bit = std::countr_zero(p);
      counted +=
          std::popcount(reach.of[static_cast<unsigned>(bit)] & ~walk.own() & look.targetsFor(bit));
    }
    if (counted < 2) {
      const std::uint64_t free = pawns_ & ~look.pinned & ~square_bits::rowSet(C::passantRow) &
                                 ~square_bits::rowSet(C::promotionRow);
      counted += walk.pawnMovesCounted(free, look.evasions);
    }
    const square_bits::Jumps& steps = square_bits::kTables.kingSteps[look.king];
    for (int i = 0; i < steps.count && counted < 2; ++i) {
      const int to = steps.bits[static_cast<unsigned>(i)];
      if (!holds(walk.own(), to) && legality.kingMayStep(look.king, to)) ++counted;
    }
    return counted >= 2;
  }

 private:
  void add(int from, int to, int mover, int captured, int code) {
    if (out_.count >= MoveList::kCapacity) return;
    out_.list[static_cast<unsigned>(out_.count++)] = Capture::of(from, to, mover, captured, code);
  }

  const std::int16_t* cells_;
  std::uint64_t pawns_;
  std::uint64_t reaching_;
  CaptureList& out_;
};

}  // namespace qv::move_walk
