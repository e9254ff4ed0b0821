#include "reference_movegen.h"

#include "board/geometry.h"

namespace qv::reference {
namespace {

// The eight lines through a square, each as one step along it: the four
// diagonals, then the files and ranks.
struct Line {
  int dx;
  int dy;
  bool diagonal;
};
constexpr Line kLines[] = {{-1, -1, true}, {1, -1, true}, {1, 1, true},  {-1, 1, true},
                           {0, -1, false}, {1, 0, false}, {0, 1, false}, {-1, 0, false}};

// The eight squares a knight jumps to, as steps from where it stands.
constexpr int kKnightJumps[8][2] = {{-1, -2}, {1, -2}, {2, -1}, {2, 1},
                                    {1, 2},   {-1, 2}, {-2, 1}, {-2, -1}};

// The code on (x, y), or empty off the board.
int codeAt(const Board& b, int x, int y) {
  return onBoard(x, y) ? b(x, y) : kEmpty;
}

// Whether the other colour attacks the square (x, y) of `side`, whatever
// stands on it. The square need not be on the board (a colour without a king
// keeps the square it was given, 0, 0 for a fresh position): what reaches
// the board from there counts.
bool squareAttacked(const Board& b, int side, int x, int y) {
  const int enemy = side == kWhite ? -1 : 1;  // the sign of the attackers' codes
  // Along a line the first piece met decides: an enemy queen attacks, an
  // enemy bishop on a diagonal, an enemy rook on a file or rank, the enemy
  // king from the next square; anything else blocks the line.
  for (const Line& line : kLines) {
    for (int distance = 1;; ++distance) {
      const int tx = x + distance * line.dx;
      const int ty = y + distance * line.dy;
      if (!onBoard(tx, ty)) break;
      const int code = b(tx, ty);
      if (code == kEmpty) continue;
      const int slider = line.diagonal ? kBishop : kRook;
      if (code == enemy * kQueen || code == enemy * slider ||
          (code == enemy * kKing && distance == 1)) {
        return true;
      }
      break;
    }
  }
  // A knight jumps over whatever stands between.
  for (const auto& jump : kKnightJumps) {
    if (codeAt(b, x + jump[0], y + jump[1]) == enemy * kKnight) return true;
  }
  // An enemy pawn attacks from one of the two squares diagonally in front of
  // the square as the enemy moves: black pawns move toward larger y, white
  // ones toward smaller. A pawn there on the enemy's own back rank is not
  // looked at (no pawn stands on its own back rank).
  const int pawnY = side == kWhite ? y - 1 : y + 1;
  const int enemyBackRow = side == kWhite ? 1 : 8;
  if (pawnY == enemyBackRow) return false;
  return codeAt(b, x - 1, pawnY) == enemy * kPawn || codeAt(b, x + 1, pawnY) == enemy * kPawn;
}

}  // namespace

bool isWhiteKingAttacked(Position& pos) {
  const bool attacked = squareAttacked(pos.board, kWhite, pos.whiteKingX, pos.whiteKingY);
  pos.whiteKingAttacked = attacked ? 1 : 0;
  return attacked;
}

bool isBlackKingAttacked(Position& pos) {
  const bool attacked = squareAttacked(pos.board, kBlack, pos.blackKingX, pos.blackKingY);
  pos.blackKingAttacked = attacked ? 1 : 0;
  return attacked;
}

namespace {

// The legality trial of a move of `side`: the side's attack test on a copy
// of the position in which only the piece has moved (a castling king without
// its rook, a promoting pawn as a pawn), a pawn taken en passant is gone and
// the king square follows the side's king.
bool legalityTrial(Position& pos, int side, const Move& m) {
  const bool white = side == kWhite;
  const std::int16_t ownKing = white ? kKing : -kKing;
  const bool enPassant = m.specialCode == kEnPassant;
  const int takenY = white ? m.toY + 1 : m.toY - 1;  // behind the target, as the mover looks

  Position tried = pos;
  Board& b = tried.board;
  b(m.toX, m.toY) = pos.board(m.fromX, m.fromY);
  b(m.fromX, m.fromY) = kEmpty;  // a move onto its own square lifts the piece
  if (enPassant) b(m.toX, takenY) = kEmpty;
  if (b(m.toX, m.toY) == ownKing) {
    (white ? tried.whiteKingX : tried.blackKingX) = m.toX;
    (white ? tried.whiteKingY : tried.blackKingY) = m.toY;
  }
  const bool inCheck = white ? isWhiteKingAttacked(tried) : isBlackKingAttacked(tried);

  // What a trial leaves on the position itself: the test's flag; an enemy
  // pawn behind an en passant target, whatever stood there (it is put back,
  // not restored); and the king square on the source when that holds the
  // side's king.
  (white ? pos.whiteKingAttacked : pos.blackKingAttacked) = inCheck ? 1 : 0;
  if (enPassant) pos.board(m.toX, takenY) = white ? -kPawn : kPawn;
  if (pos.board(m.fromX, m.fromY) == ownKing) {
    (white ? pos.whiteKingX : pos.blackKingX) = m.fromX;
    (white ? pos.whiteKingY : pos.blackKingY) = m.fromY;
  }
  return !inCheck;
}

}  // namespace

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

template <int Side>
void appendMove(Position& pos, MoveList& list, int fromX, int fromY, int toX, int toY, int code,
                KingCaptures kingCaptures) {
  const Move m{static_cast<std::int16_t>(fromX), static_cast<std::int16_t>(fromY),
               static_cast<std::int16_t>(toX), static_cast<std::int16_t>(toY),
               static_cast<std::int16_t>(code)};
  if (!legalityTrial(pos, Side, m)) return;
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
  for (int x : {x1, x2, x3}) {
    C::kingX(pos) = static_cast<std::int16_t>(x);
    C::kingY(pos) = static_cast<std::int16_t>(C::homeRow);
    if (C::attacked(pos)) unsafe = true;
  }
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
        if (c < 1) appendMove<Side>(pos, list, fromX, fromY, toX, toY, kOrdinaryMove, kingCaptures);
        if (c != 0) break;
      }
    }
  }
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
  if (b.stateCell(C::queenSideCell) == 1 && b(4, home) == 0 && b(3, home) == 0 && b(2, home) == 0 &&
      b(1, home) == rook) {
    if (castlingPathSafe<Side>(pos, 5, 4, 3)) {
      appendMove<Side>(pos, list, 5, home, 3, home, kQueenSideCastle, kingCaptures);
    }
  }
  C::flag(pos) = 0;
}

}  // namespace

void generateWhiteMoves(Position& pos, MoveList& whiteMoves, KingCaptures kingCaptures) {
  whiteMoves.count = 0;
  for (int y = 1; y <= 8; ++y) {
    for (int x = 1; x <= 8; ++x) {
      if (pos.board(x, y) > 0) pieceMoves<kWhite>(pos, whiteMoves, x, y, kingCaptures);
    }
  }
  pos.whiteKingAttacked = 0;
}

void generateBlackMoves(Position& pos, MoveList& blackMoves, KingCaptures kingCaptures) {
  blackMoves.count = 0;
  for (int y = 8; y >= 1; --y) {
    for (int x = 8; x >= 1; --x) {
      if (pos.board(x, y) < 0) pieceMoves<kBlack>(pos, blackMoves, x, y, kingCaptures);
    }
  }
  pos.blackKingAttacked = 0;
}

bool tryWhiteMove(Position& pos, const Move& move) {
  return legalityTrial(pos, kWhite, move);
}
bool tryBlackMove(Position& pos, const Move& move) {
  return legalityTrial(pos, kBlack, move);
}

}  // namespace qv::reference
