// What the move generators hand their callers besides the board's MoveList:
// whether moves onto the enemy king are listed, and the captures the capture
// search looks at, with the count of legal moves up to two.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "board/board.h"
#include "board/geometry.h"

namespace qv {

// Whether a move onto the enemy king is listed. The game never lists one;
// the search's tree, which goes on past a side without moves, lists them
// where the side not to move stands in check.
enum class KingCaptures { kRefused, kListed };

// The move from `from` to `to` (squares as bits, geometry.h) with `code`.
inline Move moveOfBits(int from, int to, int code) {
  return Move{static_cast<std::int16_t>(square_bits::xOf(from)),
              static_cast<std::int16_t>(square_bits::yOf(from)),
              static_cast<std::int16_t>(square_bits::xOf(to)),
              static_cast<std::int16_t>(square_bits::yOf(to)), static_cast<std::int16_t>(code)};
}

// One move of a capture list, with the code of the piece moving.
struct Capture {
  std::uint8_t from;  // squares as bits (geometry.h)
  std::uint8_t to;
  std::int8_t mover;     // the code on the source square
  std::int8_t captured;  // the record's captured field
  std::int8_t specialCode;

  // The move from `from` to `to` (bits) of the piece `mover`, taking
  // `captured`, with its record's specialCode.
  static Capture of(int from, int to, int mover, int captured, int code) {
    return Capture{static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to),
                   static_cast<std::int8_t>(mover), static_cast<std::int8_t>(captured),
                   static_cast<std::int8_t>(code)};
  }

  Move move() const {
    Move m;
    if constexpr (std::endian::native == std::endian::little) {
      // fromX, fromY and toX, toY as two 32-bit words, then specialCode.
      unsigned char bytes[sizeof(Move)];
      static_assert(sizeof(Move) == 10);
      const std::int16_t code = specialCode;
      std::memcpy(bytes, &square_bits::kTables.xy[from], 4);
      std::memcpy(bytes + 4, &square_bits::kTables.xy[to], 4);
      std::memcpy(bytes + 8, &code, 2);
      std::memcpy(&m, bytes, sizeof(Move));
    } else {
      m = moveOfBits(from, to, specialCode);
    }
    return m;
  }
  // The record as the list's generation writes it.
  MoveRecord record() const {
    const Move m = move();
    return MoveRecord{m.fromX, m.fromY, m.toX, m.toY, captured, specialCode};
  }
};

// The moves the capture search looks at for one side: the captures (en
// passant included) and the promotions to a queen of the full legal list,
// moves onto a king in check included, in the list's order; or, where the
// side has one legal move only, that move.
struct CaptureList {
  // The legal moves of the side, counted up to two: 0, 1, or 2 for two or more.
  int legalCount = 0;
  // With two or more legal moves, the captures; with exactly one, that move;
  // with none, nothing: list[0 .. count - 1].
  int count = 0;
  std::array<Capture, MoveList::kCapacity> list;
  // Whether the side's king square was attacked.
  bool inCheck = false;
};

// The reach of one side's knights, bishops, rooks and queens on a board:
// the squares each reaches, the first piece on each ray included whatever
// its colour. A generation of the side's captures keeps what still holds of
// it from an earlier board (a piece standing where it stood, no change of
// the board on its reach) and finds the rest anew.
struct PieceReach {
  std::uint64_t occupied = 0;             // every piece of the board it holds
  std::array<std::uint64_t, 4> pieces{};  // the side's knights, bishops, rooks, queens
  std::array<std::uint64_t, 64> of;       // by square, set for those pieces
  // By type: the reach of its pieces together, and those of its pieces that
  // reach a square of `targets` (the enemy's pieces, where a generation
  // asked for them last).
  std::array<std::uint64_t, 4> together{};
  std::array<std::uint64_t, 4> reaching{};
  std::uint64_t targets = 0;
};

}  // namespace qv
