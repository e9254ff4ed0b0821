// The recorder that counts: the number of moves the list's recorder would
// write, none of them written (move_walk.h). A knight's, bishop's, rook's or
// queen's moves count as the squares of its targets, and out of check the
// pawns that are neither pinned nor on the en passant row are counted
// together without a visit. It needs the look from the king
// (LookFromTheKing).
#pragma once

#include <bit>
#include <cstdint>

#include "board/board.h"
#include "board/colour_rules.h"
#include "board/geometry.h"
#include "board/move_walk.h"

namespace qv::move_walk {

template <int Side>
class MoveCounter {
 public:
  static constexpr Moves kMoves = Moves::kAll;

  // `pawns` are the side's pawns.
  explicit MoveCounter(std::uint64_t pawns) : pawns_(pawns) {}

  template <class Walk>
  std::uint64_t piecesToWalk(const Walk& walk) {
    using C = Colour<Side>;
    std::uint64_t pieces = walk.own();
    const detail::KingLook& look = walk.legality().look();
    if (!look.inCheck) {
      const std::uint64_t free = pawns_ & ~look.pinned & ~square_bits::rowSet(C::passantRow) &
                                 ~square_bits::rowSet(C::promotionRow);
      count_ += walk.pawnMovesCounted(free, look.evasions);
      pieces &= ~free;
    }
    return pieces;
  }

  void moves(int, int, std::uint64_t to) { count_ += std::popcount(to); }
  void move(int, int, int) { ++count_; }

  // The count, as far as a list holds moves.
  int count() const { return count_ < MoveList::kCapacity ? count_ : MoveList::kCapacity; }

 private:
  std::uint64_t pawns_;
  int count_ = 0;
};

}  // namespace qv::move_walk
