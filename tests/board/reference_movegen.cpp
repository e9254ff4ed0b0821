/*
 * Generates legal moves for either colour from the ray tables. The two generate functions scan the
 * board and hand each piece of their side to pieceMoves, which proposes targets; appendMove plays
 * each one through tryMove, and lists it if the mover's king is not attacked afterwards. The
 * position is the shared scratch space: trials change the board, king squares and attacked flags,
 * so the stored king squares must be right on entry. Lists fill from index 1.
 */
#include "reference_movegen.h"

#include "board/geometry.h"

namespace qv::reference {
namespace {

// Walks the probe rays from (kx, ky). `sign` is +1 when the square belongs to
// white (attackers are negative codes) and -1 for black.
bool probeAttacked(const Board& b, int kx, int ky, int sign) {
  const RayTables& r = rayTables();
  for (int d = 1; d <= 16; ++d) {
    for (int s = 1; s <= 8; ++s) {
      const int tx = kx + r.dirX[kAttackProbe][d][s];
      const int ty = ky + r.dirY[kAttackProbe][d][s];
      if (tx < 1 || tx > 8 || ty < 1 || ty > 8) break;
      if (d > 8 && s > 1) break;       // knight jumps have one step
      const int p = b(tx, ty) * sign;  // own pieces positive, the enemy's negative
      if (p > 0) break;
      // Directions 1 to 4 are diagonal, 5 to 8 straight and 9 to 16 knight jumps; a king counts at
      // step 1. Pawns are left to the callers because their attack direction depends on colour. A
      // rook on e4 reaches a king on e1 at step 3 of a straight ray.
      if ((s == 1 && d < 9 && p == -kKing) || (d < 5 && (p == -kBishop || p == -kQueen)) ||
          (d > 4 && d < 9 && (p == -kRook || p == -kQueen)) || (d > 8 && p == -kKnight)) {
        return true;
      }
      if (p != 0) break;
    }
  }
  return false;
}

}  // namespace

// Starts from the stored king square instead of searching the board, so castlingPathSafe can test
// other squares by changing those coordinates. The result also goes into the flag.
bool isWhiteKingAttacked(Position& pos) {
  const Board& b = pos.board;
  const int kx = pos.whiteKingX;
  const int ky = pos.whiteKingY;
  bool attacked = probeAttacked(b, kx, ky, 1);
  // Black pawns attack toward larger y; squares on y = 1 are not examined.
  if (kx - 1 > 0 && ky - 1 > 1 && b(kx - 1, ky - 1) == -kPawn) attacked = true;
  if (kx + 1 < 9 && ky - 1 > 1 && b(kx + 1, ky - 1) == -kPawn) attacked = true;
  pos.whiteKingAttacked = attacked ? 1 : 0;
  return attacked;
}

bool isBlackKingAttacked(Position& pos) {
  const Board& b = pos.board;
  const int kx = pos.blackKingX;
  const int ky = pos.blackKingY;
  bool attacked = probeAttacked(b, kx, ky, -1);
  // White pawns attack toward smaller y; squares on y = 8 are not examined.
  if (kx - 1 > 0 && ky + 1 < 8 && b(kx - 1, ky + 1) == kPawn) attacked = true;
  if (kx + 1 < 9 && ky + 1 < 8 && b(kx + 1, ky + 1) == kPawn) attacked = true;
  pos.blackKingAttacked = attacked ? 1 : 0;
  return attacked;
}

namespace {

// What differs between the two colours' generators.
template <int Side>
struct Colour;

template <>
struct Colour<kWhite> {
  static constexpr int sign = 1;        // own pieces positive
  static constexpr int forward = -1;    // pawns move toward smaller y
  static constexpr int doubleFrom = 7;  // rank 2
  static constexpr int passantRow = 4;  // a pawn here may take en passant (rank 5)
  static constexpr int enemyDoubleFrom = 2;
  static constexpr int promotionRow = 1;  // rank 8
  static constexpr int homeRow = 8;       // rank 1
  static constexpr int kingSideCell = state::whiteKingSideCastle;
  static constexpr int queenSideCell = state::whiteQueenSideCastle;
  static bool attacked(Position& pos) { return reference::isWhiteKingAttacked(pos); }
  static std::int16_t& kingX(Position& pos) { return pos.whiteKingX; }
  static std::int16_t& kingY(Position& pos) { return pos.whiteKingY; }
  static std::int16_t& flag(Position& pos) { return pos.whiteKingAttacked; }
};

// The mirror image: Black's home row is y = 1 and its pawns move toward larger y.
template <>
struct Colour<kBlack> {
  static constexpr int sign = -1;
  static constexpr int forward = 1;
  static constexpr int doubleFrom = 2;
  static constexpr int passantRow = 5;
  static constexpr int enemyDoubleFrom = 7;
  static constexpr int promotionRow = 8;
  static constexpr int homeRow = 1;
  static constexpr int kingSideCell = state::blackKingSideCastle;
  static constexpr int queenSideCell = state::blackQueenSideCastle;
  static bool attacked(Position& pos) { return reference::isBlackKingAttacked(pos); }
  static std::int16_t& kingX(Position& pos) { return pos.blackKingX; }
  static std::int16_t& kingY(Position& pos) { return pos.blackKingY; }
  static std::int16_t& flag(Position& pos) { return pos.blackKingAttacked; }
};

inline bool onBoard(int x, int y) {
  return x >= 1 && x <= 8 && y >= 1 && y <= 8;
}

// Plays the move, tests the mover's own king and undoes the move. The board and king square are
// restored, but the attacked flag keeps the trial's result. Whether the piece can move that way is
// not checked, and a castling trial shifts the king alone.
template <int Side>
bool tryMove(Position& pos, const Move& m) {
  using C = Colour<Side>;
  Board& b = pos.board;
  const std::int16_t saved = b(m.toX, m.toY);
  b(m.toX, m.toY) = b(m.fromX, m.fromY);
  b(m.fromX, m.fromY) = 0;
  // White e5xd6 has toY 3 and forward -1, so the victim is at y = 4, on d5.
  const int victimY = m.toY - C::forward;  // the pawn taken en passant stands behind the target
  if (m.specialCode == kEnPassant) b(m.toX, victimY) = 0;
  // The attack test reads the stored square, so that must follow a moving king first.
  if (b(m.toX, m.toY) == C::sign * kKing) {
    C::kingX(pos) = m.toX;
    C::kingY(pos) = m.toY;
  }
  const bool illegal = C::attacked(pos);
  // The mover goes back before the target is refilled; the other order would overwrite it.
  b(m.fromX, m.fromY) = b(m.toX, m.toY);
  b(m.toX, m.toY) = saved;
  if (m.specialCode == kEnPassant) b(m.toX, victimY) = static_cast<std::int16_t>(-C::sign * kPawn);
  if (b(m.fromX, m.fromY) == C::sign * kKing) {
    C::kingX(pos) = m.fromX;
    C::kingY(pos) = m.fromY;
  }
  return !illegal;
}

template <int Side>
void appendMove(Position& pos, MoveList& list, int fromX, int fromY, int toX, int toY, int code,
                KingCaptures kingCaptures) {
  const Move m{static_cast<std::int16_t>(fromX), static_cast<std::int16_t>(fromY),
               static_cast<std::int16_t>(toX), static_cast<std::int16_t>(toY),
               static_cast<std::int16_t>(code)};
  // The trial has restored the board, so the target square below still holds the captured piece.
  if (!tryMove<Side>(pos, m)) return;
  // A move that takes the king is listed only on request (only a position
  // whose side not to move is in check offers one).
  if (kingCaptures == KingCaptures::kRefused && pos.board(toX, toY) == -Colour<Side>::sign * kKing)
    return;
  if (list.count >= MoveList::kCapacity) return;
  MoveRecord& r = list[list.count + 1];
  r.fromX = m.fromX;
  r.fromY = m.fromY;
  r.toX = m.toX;
  r.toY = m.toY;
  r.captured = pos.board(toX, toY);
  r.specialCode = m.specialCode;
  // The en passant target is empty, so the copy above gave 0.
  if (code == kEnPassant) r.captured = static_cast<std::int16_t>(-Colour<Side>::sign * kPawn);
  ++list.count;
}

template <int Side>
void appendPawnMove(Position& pos, MoveList& list, int fromX, int fromY, int toX, int toY,
                    KingCaptures kingCaptures) {
  if (toY == Colour<Side>::promotionRow) {
    for (int code = kPromoteQueen; code >= kPromoteKnight; --code) {
      appendMove<Side>(pos, list, fromX, fromY, toX, toY, code, kingCaptures);
    }
  } else {
    appendMove<Side>(pos, list, fromX, fromY, toX, toY, kOrdinaryMove, kingCaptures);
  }
}

// Tests the three squares a castling king stands on or crosses, with the
// king itself left on its square, then points the king squares back at e1/e8.
template <int Side>
bool castlingPathSafe(Position& pos, int x1, int x2, int x3) {
  using C = Colour<Side>;
  bool unsafe = false;
  // Just the coordinates move. The king on its real square could hide a rook on the far side of
  // the rank, but the test of the home square itself finds that attacker.
  for (int x : {x1, x2, x3}) {
    C::kingX(pos) = static_cast<std::int16_t>(x);
    C::kingY(pos) = static_cast<std::int16_t>(C::homeRow);
    if (C::attacked(pos)) unsafe = true;
  }
  // Later trials of other pieces read these coordinates.
  C::kingX(pos) = 5;
  C::kingY(pos) = static_cast<std::int16_t>(C::homeRow);
  return !unsafe;
}

template <int Side>
void pieceMoves(Position& pos, MoveList& list, int fromX, int fromY, KingCaptures kingCaptures) {
  using C = Colour<Side>;
  Board& b = pos.board;
  const RayTables& r = rayTables();
  const int t = b(fromX, fromY) * C::sign;
  if (t > kPawn) {
    for (int d = 1; d <= 16; ++d) {
      for (int s = 1; s <= 8; ++s) {
        const int dx = r.dirX[t][d][s];
        const int dy = r.dirY[t][d][s];
        if (dx == 0 && dy == 0) break;
        const int toX = fromX + dx;
        const int toY = fromY + dy;
        if (!onBoard(toX, toY)) break;
        const int c = b(toX, toY) * C::sign;  // positive: own piece
        // Zero is an empty square and a negative value an enemy piece; both are targets, but a
        // piece of either colour ends the slide.
        if (c < 1) appendMove<Side>(pos, list, fromX, fromY, toX, toY, kOrdinaryMove, kingCaptures);
        if (c != 0) break;
      }
    }
  }
  // A king goes on to the castling part below.
  if (t > kPawn && t < kKing) return;
  if (t == kPawn) {
    const int f = C::forward;
    // A pawn on its last rank (only an imported position can hold one) has no
    // move: its step would leave the board.
    if (!onBoard(fromX, fromY + f)) return;
    if (fromY == C::doubleFrom && b(fromX, fromY + 2 * f) == 0 && b(fromX, fromY + f) == 0) {
      appendMove<Side>(pos, list, fromX, fromY, fromX, fromY + 2 * f, kOrdinaryMove, kingCaptures);
    }
    const int lastToX = b.stateCell(state::lastToX);
    const int lastToY = b.stateCell(state::lastToY);
    const int lastFromY = b.stateCell(state::lastFromY);
    // Needs an enemy pawn that has just made a double step and now stands beside this one. For a
    // white pawn on e5 after d7-d5, lastToX is 4, lastToY 4 and lastFromY 2, so the target is (4,
    // 3). With no last move the zeros fail the onBoard test.
    if (onBoard(lastToX, lastToY) && b(lastToX, lastToY) == -C::sign * kPawn &&
        fromY == C::passantRow && lastToY == C::passantRow) {
      if (fromX - 1 == lastToX && lastFromY == C::enemyDoubleFrom) {
        appendMove<Side>(pos, list, fromX, fromY, fromX - 1, fromY + f, kEnPassant, kingCaptures);
      }
      if (fromX + 1 == lastToX && lastFromY == C::enemyDoubleFrom) {
        appendMove<Side>(pos, list, fromX, fromY, fromX + 1, fromY + f, kEnPassant, kingCaptures);
      }
    }
    if (b(fromX, fromY + f) == 0)
      appendPawnMove<Side>(pos, list, fromX, fromY, fromX, fromY + f, kingCaptures);
    // An empty square gives 0 and fails the test, so an en passant target is not listed twice.
    if (fromX - 1 > 0 && b(fromX - 1, fromY + f) * C::sign < 0) {
      appendPawnMove<Side>(pos, list, fromX, fromY, fromX - 1, fromY + f, kingCaptures);
    }
    if (fromX + 1 < 9 && b(fromX + 1, fromY + f) * C::sign < 0) {
      appendPawnMove<Side>(pos, list, fromX, fromY, fromX + 1, fromY + f, kingCaptures);
    }
    return;
  }
  // The king: castling from e1 / e8.
  const int home = C::homeRow;
  if (fromX != 5 || fromY != home) return;
  const int rook = C::sign * kRook;
  if (b.stateCell(C::kingSideCell) == 1 && b(6, home) == 0 && b(7, home) == 0 &&
      b(8, home) == rook) {
    if (castlingPathSafe<Side>(pos, 5, 6, 7)) {
      appendMove<Side>(pos, list, 5, home, 7, home, kKingSideCastle, kingCaptures);
    }
  }
  // The b-file square must be empty for the rook, but it is not tested for attack, since the king
  // does not cross it.
  if (b.stateCell(C::queenSideCell) == 1 && b(4, home) == 0 && b(3, home) == 0 && b(2, home) == 0 &&
      b(1, home) == rook) {
    if (castlingPathSafe<Side>(pos, 5, 4, 3)) {
      appendMove<Side>(pos, list, 5, home, 3, home, kQueenSideCastle, kingCaptures);
    }
  }
  C::flag(pos) = 0;
}

}  // namespace

// Goes row by row from a8 to h1, which sets the order of the list. Trials can run during the scan
// because each is undone before the next square is read.
void generateWhiteMoves(Position& pos, MoveList& whiteMoves, KingCaptures kingCaptures) {
  whiteMoves.count = 0;
  for (int y = 1; y <= 8; ++y) {
    for (int x = 1; x <= 8; ++x) {
      if (pos.board(x, y) > 0) pieceMoves<kWhite>(pos, whiteMoves, x, y, kingCaptures);
    }
  }
  // Trials leave the flag at whatever the last one found, so it is cleared and says nothing about
  // check.
  pos.whiteKingAttacked = 0;
}

// Scans the opposite way, from h1 to a8, so Black too meets its pawns before the pieces behind
// them.
void generateBlackMoves(Position& pos, MoveList& blackMoves, KingCaptures kingCaptures) {
  blackMoves.count = 0;
  for (int y = 8; y >= 1; --y) {
    for (int x = 8; x >= 1; --x) {
      if (pos.board(x, y) < 0) pieceMoves<kBlack>(pos, blackMoves, x, y, kingCaptures);
    }
  }
  pos.blackKingAttacked = 0;
}

// Expects a move that fits the board; false means it would leave White's king attacked.
bool tryWhiteMove(Position& pos, const Move& move) {
  return tryMove<kWhite>(pos, move);
}
bool tryBlackMove(Position& pos, const Move& move) {
  return tryMove<kBlack>(pos, move);
}

}  // namespace qv::reference
