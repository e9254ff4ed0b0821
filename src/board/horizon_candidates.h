// The moves the horizon search looks at, generated without the quiet moves
// it would skip: the captures (en passant included) and queen promotions of
// the full legal list in its order, or the only legal move. The move
// generator's walk (move_walk.h) makes them in its horizon mode.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "board/board.h"
#include "board/geometry.h"
#include "board/piece_sets.h"

namespace qv {

// One move of the horizon's candidates, with the code of the piece moving.
struct HorizonCandidate {
  std::uint8_t from;  // squares as bits (geometry.h)
  std::uint8_t to;
  std::int8_t mover;     // the code on the source square
  std::int8_t captured;  // the record's captured field
  std::int8_t specialCode;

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
      m = Move{static_cast<std::int16_t>(square_bits::xOf(from)),
               static_cast<std::int16_t>(square_bits::yOf(from)),
               static_cast<std::int16_t>(square_bits::xOf(to)),
               static_cast<std::int16_t>(square_bits::yOf(to)), specialCode};
    }
    return m;
  }
  // The record as the generator writes it.
  MoveRecord record() const {
    const Move m = move();
    return MoveRecord{m.fromX, m.fromY, m.toX, m.toY, captured, specialCode};
  }
};

struct HorizonCandidates {
  // The legal moves of the side, counted up to two: 0, 1, or 2 for two or more.
  int legalCount = 0;
  // With two or more legal moves, the legal captures and queen promotions in
  // the generators' record order; with exactly one, that move; with none,
  // nothing: list[0 .. count - 1].
  int count = 0;
  std::array<HorizonCandidate, MoveList::kCapacity> list;
  // Whether the side's king square was attacked.
  bool inCheck = false;
  // The full legal list, for the nodes where it is made first.
  MoveList legalMoves;
};

// What buildHorizonList needs of the legal moves of `side` on `pos`, the
// moves onto a king in check listed (KingCaptures::kListed); the position is
// left as it was. For the usual position (the side's king squares naming its
// only king, two legal moves or more) the generator walks the pieces that
// may have a candidate once, in record order, and counts the legal moves up
// to two from the same look from the king; otherwise the whole legal list
// is made and filtered (legalMoves holds it then).
void generateHorizonCandidates(Position& pos, int side, HorizonCandidates& out);

// The same, with `sets`, the pieces of pos.board.
void generateHorizonCandidates(Position& pos, const PieceSets& sets, int side,
                               HorizonCandidates& out);

}  // namespace qv
