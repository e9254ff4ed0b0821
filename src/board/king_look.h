// What one look from the king square tells the generator about the moves of
// the other pieces: whether the king is attacked, which squares answer the
// attack, and which pieces are pinned against the king and along which line.
//
// The reasoning, for a move of a piece other than the king that is not an en
// passant capture: the move empties its source and puts the piece on its
// target, so afterwards the king is attacked exactly when (a) the source was
// the only piece between the king and a slider that moves along that line
// (the piece is pinned) and the target leaves that line, or (b) one of the
// attacks already on the king is neither blocked nor captured by the target.
// Knight, pawn and king attacks are fixed squares; a slider's attack is
// answered by a target on its line, itself included. Two attacks cannot both
// be answered by one target.
//
// The look is written on the piece sets; a board without sets beside it has
// them read off its cells (cell_sets.h).
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "board/geometry.h"
#include "board/square_attacks.h"

namespace qv::detail {

struct KingLook {
  int king = 0;  // the king's square as a bit (geometry.h)
  bool inCheck = false;
  // Targets that answer every attack on the king: all squares when there is
  // none, the attacker and the squares between for one, none for two.
  std::uint64_t evasions = ~std::uint64_t{0};
  std::uint64_t pinned = 0;  // squares of the pinned pieces
  // For each pinned piece, by its square as a bit, the line it is pinned
  // along: from beside the king to the pinner, inclusive. (Left unset for
  // the other squares: this is made at every generation.)
  std::array<std::uint64_t, 64> pinLine;

  // The targets a piece other than the king on `bit` may move to, en
  // passant aside.
  std::uint64_t targetsFor(int bit) const {
    return (pinned & square_bits::setOf(bit)) == 0 ? evasions
                                                   : evasions & pinLine[static_cast<unsigned>(bit)];
  }
};

// The look from `king` (a bit), the square of the only king of `Side`:
// `sets` holds the enemy's pieces by type (only they are read), `own` the
// side's pieces and `occupied` every piece. The attack rules are those of
// attackedOn.
template <int Side>
inline KingLook lookFrom(const PieceSets& sets, int king, std::uint64_t own,
                         std::uint64_t occupied) {
  using square_bits::kTables;
  using square_bits::setOf;
  KingLook look;
  look.king = king;
  const auto& enemy = sets.of[1 - Side];
  std::uint64_t checkers = (kTables.knight[king] & enemy[kKnight]) |
                           (kTables.pawnAttackers[Side][king] & enemy[kPawn]) |
                           (kTables.king[king] & enemy[kKing]);
  std::uint64_t blocks = 0;  // squares between the king and a checking slider
  std::uint64_t snipers = (kTables.diagonals[king] & (enemy[kBishop] | enemy[kQueen])) |
                          (kTables.orthogonals[king] & (enemy[kRook] | enemy[kQueen]));
  // A slider with nothing between checks; with one own piece between, that
  // piece is pinned along the line.
  for (; snipers != 0; snipers &= snipers - 1) {
    const int sniper = std::countr_zero(snipers);
    const std::uint64_t line = square_bits::between(king, sniper);
    const std::uint64_t inBetween = line & occupied;
    if (inBetween == 0) {
      checkers |= setOf(sniper);
      blocks |= line;
    } else if ((inBetween & (inBetween - 1)) == 0 && (inBetween & own) != 0) {
      look.pinned |= inBetween;
      look.pinLine[static_cast<unsigned>(std::countr_zero(inBetween))] = line | setOf(sniper);
    }
  }
  if (checkers != 0) {
    look.inCheck = true;
    look.evasions = (checkers & (checkers - 1)) == 0 ? checkers | blocks : 0;
  }
  return look;
}

}  // namespace qv::detail
