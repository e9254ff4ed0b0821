#include "board/attacks.h"

#include "board/geometry.h"
#include "board/square_attacks.h"

namespace qv {
namespace {

// The king test for a king square off the board (a colour without a king
// keeps the square it was given, 0 for a fresh position): the probe rays
// walked step by step with every target bounds-tested. `sign` is +1 when the
// square belongs to white (attackers are negative codes) and -1 for black.
bool probeAttackedOffBoard(const Board& b, int kx, int ky, int sign) {
  const RayTables& r = rayTables();
  for (int d = 1; d <= 16; ++d) {
    for (int s = 1; s <= 8; ++s) {
      const int tx = kx + r.dirX[kAttackProbe][d][s];
      const int ty = ky + r.dirY[kAttackProbe][d][s];
      if (tx < 1 || tx > 8 || ty < 1 || ty > 8) break;
      if (d > 8 && s > 1) break;       // knight jumps have one step
      const int p = b(tx, ty) * sign;  // own pieces positive, the enemy's negative
      if (p > 0) break;
      if ((s == 1 && d < 9 && p == -kKing) || (d < 5 && (p == -kBishop || p == -kQueen)) ||
          (d > 4 && d < 9 && (p == -kRook || p == -kQueen)) || (d > 8 && p == -kKnight)) {
        return true;
      }
      if (p != 0) break;
    }
  }
  return false;
}

bool whiteSquareAttacked(const Board& b, int kx, int ky) {
  if (board_cells::onBoard(kx, ky)) return detail::squareAttacked<kWhite>(b.cells.data(), kx, ky);
  bool attacked = probeAttackedOffBoard(b, kx, ky, 1);
  // Black pawns attack toward larger y; squares on y = 1 are not examined.
  // Kept on purpose: a pawn on its own back rank attacks nothing.
  if (kx - 1 > 0 && ky - 1 > 1 && b(kx - 1, ky - 1) == -kPawn) attacked = true;
  if (kx + 1 < 9 && ky - 1 > 1 && b(kx + 1, ky - 1) == -kPawn) attacked = true;
  return attacked;
}

bool blackSquareAttacked(const Board& b, int kx, int ky) {
  if (board_cells::onBoard(kx, ky)) return detail::squareAttacked<kBlack>(b.cells.data(), kx, ky);
  bool attacked = probeAttackedOffBoard(b, kx, ky, -1);
  // White pawns attack toward smaller y; squares on y = 8 are not examined.
  // Kept on purpose: a pawn on its own back rank attacks nothing.
  if (kx - 1 > 0 && ky + 1 < 8 && b(kx - 1, ky + 1) == kPawn) attacked = true;
  if (kx + 1 < 9 && ky + 1 < 8 && b(kx + 1, ky + 1) == kPawn) attacked = true;
  return attacked;
}

}  // namespace

bool kingAttacked(const Position& pos, int side) {
  return side == kWhite ? whiteSquareAttacked(pos.board, pos.whiteKingX, pos.whiteKingY)
                        : blackSquareAttacked(pos.board, pos.blackKingX, pos.blackKingY);
}

bool isWhiteKingAttacked(Position& pos) {
  const bool attacked = whiteSquareAttacked(pos.board, pos.whiteKingX, pos.whiteKingY);
  pos.whiteKingAttacked = attacked;
  return attacked;
}

bool isBlackKingAttacked(Position& pos) {
  const bool attacked = blackSquareAttacked(pos.board, pos.blackKingX, pos.blackKingY);
  pos.blackKingAttacked = attacked;
  return attacked;
}

void findKings(Position& pos) {
  for (int y = 1; y <= 8; ++y) {
    for (int x = 1; x <= 8; ++x) {
      const int p = pos.board(x, y);
      if (p == -kKing) {
        pos.blackKingX = static_cast<std::int16_t>(x);
        pos.blackKingY = static_cast<std::int16_t>(y);
      } else if (p == kKing) {
        pos.whiteKingX = static_cast<std::int16_t>(x);
        pos.whiteKingY = static_cast<std::int16_t>(y);
      }
    }
  }
}

}  // namespace qv
