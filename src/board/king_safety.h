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
// The same look is written for a search node's piece sets (KingLook below):
// the enemy pieces attacking the king, the pieces pinned against it and the
// squares that answer every check.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "board/geometry.h"
#include "board/square_attacks.h"

namespace qv::detail {

struct KingSafety {
  int king = 0;  // the king's square as a bit (square_bits.h)
  bool inCheck = false;
  // Targets that answer every attack on the king: all squares when there is
  // none, the attacker and the squares between for one, none for two.
  std::uint64_t evasions = ~std::uint64_t{0};
  std::uint64_t pinned = 0;  // squares of the pinned pieces
  int pinCount = 0;
  // The first pinCount entries are set (left unset beyond: this is made at
  // every generation).
  std::array<std::uint8_t, 8> pinCell;
  std::array<std::uint64_t, 8> pinLine;  // from beside the king to the pinner, inclusive

  // The targets a piece other than the king on `cell` may move to.
  std::uint64_t targetsFor(int cell) const {
    if ((pinned & board_cells::setOfCell(cell)) == 0) return evasions;
    for (int i = 0; i < pinCount; ++i) {
      if (pinCell[static_cast<unsigned>(i)] == cell)
        return evasions & pinLine[static_cast<unsigned>(i)];
    }
    return 0;
  }
};

// The look from (x, y), the on-board square of the king of `Side`, with the
// same attack rules as squareAttacked (including its pawn squares).
// `occupied` holds the squares of both colours' pieces on `c`.
template <int Side>
inline KingSafety kingSafety(const std::int16_t* c, int x, int y, std::uint64_t occupied) {
  using E = Enemy<Side>;
  using square_bits::nearest;
  using square_bits::setOf;
  constexpr int ownSign = -E::sign;
  const int cell = board_cells::cellOf(x, y);
  const int king = square_bits::bitOf(x, y);
  const board_cells::Tables& t = board_cells::kTables;
  KingSafety ks;
  ks.king = king;
  int attackers = 0;
  std::uint64_t answer = 0;  // the answers to the last attack found

  const board_cells::Jumps& knight = t.knight[static_cast<unsigned>(cell)];
  for (int i = 0; i < knight.count; ++i) {
    const int to = knight.cells[static_cast<unsigned>(i)];
    if (c[to] == E::knight) {
      ++attackers;
      answer = board_cells::setOfCell(to);
    }
  }
  int pawnCells[2];
  const int pawns = pawnAttackCells<Side>(x, y, pawnCells);
  for (int i = 0; i < pawns; ++i) {
    if (c[pawnCells[i]] == E::pawn) {
      ++attackers;
      answer = board_cells::setOfCell(pawnCells[i]);
    }
  }

  // Along each line, the first piece from the king and, behind an own one,
  // the next.
  for (int d = 0; d < 8; ++d) {
    const std::uint64_t ray = square_bits::kTables.ray[king][d];
    std::uint64_t blockers = ray & occupied;
    if (blockers == 0) continue;
    const std::int16_t slider = d < board_cells::kFirstOrthogonal ? E::bishop : E::rook;
    const int first = nearest(blockers, d);
    const std::int16_t p = c[square_bits::cellOfBit(first)];
    if (p * ownSign > 0) {
      // An own piece: pinned if the next piece beyond it moves along this line.
      blockers &= ~setOf(first);
      if (blockers == 0) continue;
      const int second = nearest(blockers, d);
      const std::int16_t q = c[square_bits::cellOfBit(second)];
      if (q == slider || q == E::queen) {
        ks.pinned |= setOf(first);
        ks.pinCell[static_cast<unsigned>(ks.pinCount)] =
            static_cast<std::uint8_t>(square_bits::cellOfBit(first));
        ks.pinLine[static_cast<unsigned>(ks.pinCount)] = ray & ~square_bits::kTables.ray[second][d];
        ++ks.pinCount;
      }
    } else if (p == slider || p == E::queen || (p == E::king && nearest(ray, d) == first)) {
      ++attackers;
      answer = ray & ~square_bits::kTables.ray[first][d];
    }
  }

  if (attackers > 0) {
    ks.inCheck = true;
    ks.evasions = attackers == 1 ? answer : 0;
  }
  return ks;
}

}  // namespace qv::detail

namespace qv::detail {

// The same look on the piece sets of the position: false, with nothing
// looked at, unless the king squares of `pos` name the side's only king.
// `own` and `occupied` are the side's pieces and all pieces.
template <int Side>
inline bool lookFromTheKing(const Position& pos, const PieceSets& sets, std::uint64_t own,
                            std::uint64_t occupied, KingSafety& look) {
  using square_bits::kTables;
  using square_bits::setOf;
  const int kx = Side == kWhite ? pos.whiteKingX : pos.blackKingX;
  const int ky = Side == kWhite ? pos.whiteKingY : pos.blackKingY;
  if (!board_cells::onBoard(kx, ky)) return false;
  const int king = square_bits::bitOf(kx, ky);
  if (sets.of[Side][kKing] != setOf(king)) return false;
  look.king = king;

  const auto& enemy = sets.of[1 - Side];
  std::uint64_t checkers = (kTables.knight[king] & enemy[kKnight]) |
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
      checkers |= setOf(sniper);
      blocks |= line;
    } else if ((inBetween & (inBetween - 1)) == 0 && (inBetween & own) != 0) {
      look.pinned |= inBetween;
      look.pinCell[static_cast<unsigned>(look.pinCount)] =
          static_cast<std::uint8_t>(square_bits::cellOfBit(std::countr_zero(inBetween)));
      look.pinLine[static_cast<unsigned>(look.pinCount)] = line | setOf(sniper);
      ++look.pinCount;
    }
  }
  if (checkers != 0) {
    look.inCheck = true;
    look.evasions = (checkers & (checkers - 1)) == 0 ? checkers | blocks : 0;
  }
  return true;
}

}  // namespace qv::detail
