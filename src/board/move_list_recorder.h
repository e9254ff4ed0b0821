// The recorder of the legal list: every move the walk gives, written as a
// MoveRecord in the walk's order (move_walk.h).
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "board/board.h"
#include "board/geometry.h"
#include "board/move_walk.h"

namespace qv::move_walk {

template <int Side>
class MoveListRecorder {
 public:
  static constexpr Moves kMoves = Moves::kAll;

  // Starts `list` empty; `board` is the board the walk goes over.
  MoveListRecorder(const Board& board, MoveList& list) : cells_(board.cells.data()), list_(list) {
    list_.count = 0;
  }

  template <class Walk>
  std::uint64_t piecesToWalk(const Walk& walk) const {
    return walk.own();
  }

  void moves(int from, int type, std::uint64_t to) {
    inRecordOrder(from, type, to, [&](int target) { move(from, target, kOrdinaryMove); });
  }

  // A record past the list's capacity is refused.
  void move(int from, int to, int code) {
    if (list_.count >= MoveList::kCapacity) return;
    const std::int16_t captured = code == kEnPassant
                                      ? static_cast<std::int16_t>(-Colour<Side>::sign * kPawn)
                                      : cells_[square_bits::cellOfBit(to)];
    MoveRecord& r = list_[++list_.count];
    if constexpr (std::endian::native == std::endian::little) {
      // fromX, fromY, toX, toY, captured, specialCode in three 32-bit words.
      const std::uint32_t words[3] = {
          square_bits::kTables.xy[static_cast<unsigned>(from)],
          square_bits::kTables.xy[static_cast<unsigned>(to)],
          static_cast<std::uint16_t>(captured) | static_cast<std::uint32_t>(code) << 16};
      static_assert(sizeof(MoveRecord) == sizeof(words));
      std::memcpy(&r, words, sizeof(words));
    } else {
      r = MoveRecord{static_cast<std::int16_t>(square_bits::xOf(from)),
                     static_cast<std::int16_t>(square_bits::yOf(from)),
                     static_cast<std::int16_t>(square_bits::xOf(to)),
                     static_cast<std::int16_t>(square_bits::yOf(to)),
                     captured,
                     static_cast<std::int16_t>(code)};
    }
  }

 private:
  const std::int16_t* cells_;
  MoveList& list_;
};

}  // namespace qv::move_walk
