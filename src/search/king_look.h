// One look from a side's king square on the piece sets, shared by the
// search's legal-move list and its horizon candidates: the enemy pieces
// attacking the king (as the attack test finds them), the side's pieces
// pinned against it, and the squares that answer every check.
#pragma once

#include <bit>
#include <cstdint>

#include "board/board.h"
#include "board/piece_sets.h"
#include "board/square_bits.h"

namespace qv {

struct KingLook {
  int king = 0;                // the king's bit
  std::uint64_t checkers = 0;  // the enemy pieces attacking it
  // The side's pieces that stand alone between the king and an enemy slider
  // on its line: their moves are tried on the board like the generator's.
  std::uint64_t pinned = 0;
  // In check, a move of another piece that is not pinned is legal exactly
  // when it lands on one of these: the only checking piece or a square
  // between it and the king (none after a double check). All squares when
  // the king is not in check.
  std::uint64_t evasions = ~std::uint64_t{0};
};

// False, with nothing looked at, unless the king squares of `pos` name the
// side's only king. `own` and `occupied` are the side's pieces and all
// pieces.
template <int Side>
inline bool lookFromTheKing(const Position& pos, const PieceSets& sets, std::uint64_t own,
                            std::uint64_t occupied, KingLook& look) {
  using square_bits::kTables;
  using square_bits::setOf;
  const int kx = Side == kWhite ? pos.whiteKingX : pos.blackKingX;
  const int ky = Side == kWhite ? pos.whiteKingY : pos.blackKingY;
  if (!board_cells::onBoard(kx, ky)) return false;
  const int king = square_bits::bitOf(kx, ky);
  if (sets.of[Side][kKing] != setOf(king)) return false;
  look.king = king;

  const auto& enemy = sets.of[1 - Side];
  look.checkers = (kTables.knight[king] & enemy[kKnight]) |
                  (kTables.pawnAttackers[Side][king] & enemy[kPawn]) |
                  (kTables.king[king] & enemy[kKing]);
  std::uint64_t blocks = 0;  // squares between the king and a checking slider
  std::uint64_t snipers = (kTables.diagonals[king] & (enemy[kBishop] | enemy[kQueen])) |
                          (kTables.orthogonals[king] & (enemy[kRook] | enemy[kQueen]));
  while (snipers != 0) {
    const int sniper = std::countr_zero(snipers);
    snipers &= snipers - 1;
    const std::uint64_t line = square_bits::between(king, sniper);
    const std::uint64_t inBetween = line & occupied;
    if (inBetween == 0) {
      look.checkers |= setOf(sniper);
      blocks |= line;
    } else if ((inBetween & (inBetween - 1)) == 0 && (inBetween & own) != 0) {
      look.pinned |= inBetween;
    }
  }
  if (look.checkers != 0) {
    look.evasions = (look.checkers & (look.checkers - 1)) == 0 ? look.checkers | blocks : 0;
  }
  return true;
}

}  // namespace qv
