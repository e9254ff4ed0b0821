/*
 * Answers whether a square is attacked and whether a move leaves the mover's king attacked,
 * reading piece codes from a board array indexed y * 10 + x. Two versions of one test do the work:
 * the first walks each ray cell by cell, the second jumps to the first blocker using a bit set of
 * occupied squares. The king test and the legality trial both use the walking version, and fall
 * back on the general board rules when the stored king square is off the board.
 */
#include "search/fast_attacks.h"

#include <bit>

#include "board/attacks.h"
#include "board/movegen.h"
#include "board/square_bits.h"
#include "board/square_tables.h"

namespace qv {

namespace {

using board_cells::kTables;

// sign: +1 when the square belongs to white (attackers negative), -1 for black.
inline bool attackedCell(const std::int16_t* cells, int cell, int x, int y, int sign) {
  // Knights.
  const board_cells::Jumps& n = kTables.knight[cell];
  for (int i = 0; i < n.count; ++i) {
    if (cells[n.cells[i]] * sign == -kKnight) return true;
  }
  // Pawns: the pawns that attack the square stand one row nearer their own
  // side; the far rank is not examined.
  const int pawnY = y - sign;
  // For white on y = 2, pawnY is 1, so no pawn is looked up.
  if (sign > 0 ? pawnY > 1 : pawnY < 8) {
    if (x > 1 && cells[pawnY * 10 + x - 1] == -sign * kPawn) return true;
    if (x < 8 && cells[pawnY * 10 + x + 1] == -sign * kPawn) return true;
  }
  // Lines: the first piece of each ray, and the king one step away.
  for (int d = 0; d < 8; ++d) {
    const board_cells::Ray& r = kTables.lines[cell][d];
    for (int s = 0; s < r.length; ++s) {
      // Multiplying by sign makes the defender's pieces positive and the attackers' negative, so
      // one set of comparisons serves both colours.
      const int p = cells[r.cells[s]] * sign;
      if (p == 0) continue;
      if (p < 0) {
        if (s == 0 && p == -kKing) return true;
        if (p == -kQueen) return true;
        if (d < 4 ? p == -kBishop : p == -kRook) return true;
      }
      // Any piece that gets here, of either colour, shields the square from whatever stands behind
      // it.
      break;
    }
  }
  return false;
}

// The knights and pawns as above; the lines from the first occupied square
// of each ray, found from the occupied set.
inline bool attackedCell(const std::int16_t* cells, std::uint64_t occupied, int cell, int x, int y,
                         int sign) {
  const board_cells::Jumps& n = kTables.knight[cell];
  for (int i = 0; i < n.count; ++i) {
    if (cells[n.cells[i]] * sign == -kKnight) return true;
  }
  const int pawnY = y - sign;
  if (sign > 0 ? pawnY > 1 : pawnY < 8) {
    if (x > 1 && cells[pawnY * 10 + x - 1] == -sign * kPawn) return true;
    if (x < 8 && cells[pawnY * 10 + x + 1] == -sign * kPawn) return true;
  }
  for (int d = 0; d < 8; ++d) {
    const std::uint64_t blockers = square_bits::kTables.ray[kTables.bit[cell]][d] & occupied;
    if (blockers == 0) continue;
    // The nearest blocker is the highest set bit on a ray that runs toward lower bits, else the
    // lowest. From bit 27 with blockers on 19 and 3, it is 19. The zero test above keeps the
    // result within 0 to 63.
    const int bit = square_bits::towardLowerBits(d) ? 63 - std::countl_zero(blockers)
                                                    : std::countr_zero(blockers);
    const int first = square_bits::cellOfBit(bit);
    const int p = cells[first] * sign;
    if (p >= 0) continue;
    if (p == -kQueen || (d < 4 ? p == -kBishop : p == -kRook)) return true;
    if (p == -kKing && first == kTables.lines[cell][d].cells[0]) return true;
  }
  return false;
}

}  // namespace

bool squareAttackedFor(const Board& board, int side, int x, int y) {
  return attackedCell(board.cells.data(), y * 10 + x, x, y, side == kWhite ? 1 : -1);
}

bool squareAttackedFor(const Board& board, std::uint64_t occupied, int side, int x, int y) {
  return attackedCell(board.cells.data(), occupied, y * 10 + x, x, y, side == kWhite ? 1 : -1);
}

bool kingAttacked(const Position& pos, int side) {
  const int x = side == kWhite ? pos.whiteKingX : pos.blackKingX;
  const int y = side == kWhite ? pos.whiteKingY : pos.blackKingY;
  if (!onBoard(x, y)) {
    // The fallback gets a copy, so the caller's const position cannot change.
    Position copy = pos;
    return isKingAttacked(copy, side);
  }
  return squareAttackedFor(pos.board, side, x, y);
}

bool trialLegal(Position& pos, int side, const Move& m) {
  const int sign = side == kWhite ? 1 : -1;
  int kx = side == kWhite ? pos.whiteKingX : pos.blackKingX;
  int ky = side == kWhite ? pos.whiteKingY : pos.blackKingY;
  if (!onBoard(kx, ky)) return side == kWhite ? tryWhiteMove(pos, m) : tryBlackMove(pos, m);
  std::int16_t* cells = pos.board.cells.data();
  const int from = m.fromY * 10 + m.fromX;
  const int to = m.toY * 10 + m.toX;
  const std::int16_t saved = cells[to];
  const std::int16_t moving = cells[from];
  cells[to] = moving;
  cells[from] = 0;
  // A white capture landing on row 3 removes the pawn on row 4.
  const int victim = (m.toY + sign) * 10 + m.toX;  // behind the target
  if (m.specialCode == kEnPassant) cells[victim] = 0;
  // The stored king square is not updated during the trial, so a king move must be tested on its
  // target.
  if (moving == sign * kKing) {
    kx = m.toX;
    ky = m.toY;
  }
  const bool attacked = attackedCell(cells, ky * 10 + kx, kx, ky, sign);
  cells[from] = moving;
  cells[to] = saved;
  // The victim is rebuilt, not saved, so an en passant move must really have an enemy pawn there.
  if (m.specialCode == kEnPassant) cells[victim] = static_cast<std::int16_t>(-sign * kPawn);
  return !attacked;
}

}  // namespace qv
