#include "reference_movegen.h"

#include <initializer_list>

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
  pos.whiteKingAttacked = attacked;
  return attacked;
}

bool isBlackKingAttacked(Position& pos) {
  const bool attacked = squareAttacked(pos.board, kBlack, pos.blackKingX, pos.blackKingY);
  pos.blackKingAttacked = attacked;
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
  (white ? pos.whiteKingAttacked : pos.blackKingAttacked) = inCheck;
  if (enPassant) pos.board(m.toX, takenY) = white ? -kPawn : kPawn;
  if (pos.board(m.fromX, m.fromY) == ownKing) {
    (white ? pos.whiteKingX : pos.blackKingX) = m.fromX;
    (white ? pos.whiteKingY : pos.blackKingY) = m.fromY;
  }
  return !inCheck;
}

}  // namespace

namespace {

// What differs between white's generator and black's.
struct SideRules {
  int side;
  int sign;                // of the side's piece codes
  int pawnStep;            // the y step of the side's pawns (white's toward rank 8)
  int doubleStepRow;       // the y a pawn steps twice from (rank 2, rank 7)
  int passantRow;          // the y of a pawn that may take en passant (rank 5, rank 4)
  int enemyDoubleStepRow;  // the y an enemy pawn's double step starts from
  int promotionRow;        // the y a pawn promotes on (rank 8, rank 1)
  int homeRow;             // the y of the king's and the rooks' rank (rank 1, rank 8)
  int kingSideCell;        // the state cells of the side's castling states
  int queenSideCell;
};

constexpr SideRules kWhiteRules{
    kWhite, 1, -1, 7, 4, 2, 1, 8, state::whiteKingSideCastle, state::whiteQueenSideCastle};
constexpr SideRules kBlackRules{
    kBlack, -1, 1, 2, 5, 7, 8, 1, state::blackKingSideCastle, state::blackQueenSideCastle};

// One generation of a side's list, piece by piece: every candidate move goes
// through the legality trial before it is recorded.
class Generation {
 public:
  Generation(Position& pos, MoveList& list, const SideRules& rules, KingCaptures kingCaptures)
      : pos_(pos), b_(pos.board), list_(list), rules_(rules), kingCaptures_(kingCaptures) {}

  // The moves of the side's piece on (x, y).
  void pieceMoves(int x, int y) {
    const int type = b_(x, y) * rules_.sign;
    if (type == kPawn) {
      pawnMoves(x, y);
      return;
    }
    rayMoves(x, y, type);
    if (type == kKing && x == 5 && y == rules_.homeRow) castlingMoves();
  }

 private:
  // A knight's jumps, a bishop's, rook's or queen's slides and a king's
  // steps, ray by ray from the piece's ray tables, each onto an empty square
  // or an enemy piece; a ray ends at the first piece or the board's edge.
  void rayMoves(int x, int y, int type) {
    const RayTables& rays = rayTables();
    for (int d = 1; d <= 16; ++d) {
      for (int s = 1; s <= 8; ++s) {
        const int dx = rays.dirX[type][d][s];
        const int dy = rays.dirY[type][d][s];
        if (dx == 0 && dy == 0) break;
        const int toX = x + dx;
        const int toY = y + dy;
        if (!onBoard(toX, toY)) break;
        const int target = b_(toX, toY) * rules_.sign;  // positive: the side's own piece
        if (target <= 0) append(x, y, toX, toY, kOrdinaryMove);
        if (target != 0) break;
      }
    }
  }

  // The double step, en passant (the a-file side first), the single step
  // and the two captures (the a-file side first); a step or capture onto the
  // last rank is four promotions.
  void pawnMoves(int x, int y) {
    const int ahead = y + rules_.pawnStep;
    // A pawn on its last rank (only an imported position can hold one) has no
    // move: its step would leave the board.
    if (!onBoard(x, ahead)) return;
    if (y == rules_.doubleStepRow && b_(x, ahead) == kEmpty &&
        b_(x, ahead + rules_.pawnStep) == kEmpty) {
      append(x, y, x, ahead + rules_.pawnStep, kOrdinaryMove);
    }
    // En passant: the last move was an enemy pawn's double step that ended
    // beside this pawn.
    const int lastFromY = b_.stateCell(state::lastFromY);
    const int lastToX = b_.stateCell(state::lastToX);
    const int lastToY = b_.stateCell(state::lastToY);
    const bool enemyPawnThere =
        onBoard(lastToX, lastToY) && b_(lastToX, lastToY) == -rules_.sign * kPawn;
    if (enemyPawnThere && y == rules_.passantRow && lastToY == rules_.passantRow &&
        lastFromY == rules_.enemyDoubleStepRow) {
      if (lastToX == x - 1) append(x, y, x - 1, ahead, kEnPassant);
      if (lastToX == x + 1) append(x, y, x + 1, ahead, kEnPassant);
    }
    if (b_(x, ahead) == kEmpty) appendPawnMove(x, y, x, ahead);
    for (const int toX : {x - 1, x + 1}) {
      if (onBoard(toX, ahead) && b_(toX, ahead) * rules_.sign < 0) appendPawnMove(x, y, toX, ahead);
    }
  }

  void appendPawnMove(int fromX, int fromY, int toX, int toY) {
    if (toY != rules_.promotionRow) {
      append(fromX, fromY, toX, toY, kOrdinaryMove);
      return;
    }
    for (const int code : {kPromoteQueen, kPromoteRook, kPromoteBishop, kPromoteKnight}) {
      append(fromX, fromY, toX, toY, code);
    }
  }

  // Castling of the king on e1 / e8, the king's side first: the state 1,
  // the squares between king and rook empty, the rook on its corner, and
  // none of the king's square, the one it crosses and the one it lands on
  // attacked (b1 / b8 must be empty but may be attacked). Leaves the side's
  // flag at 0.
  void castlingMoves() {
    const int home = rules_.homeRow;
    const int rook = rules_.sign * kRook;
    if (b_.stateCell(rules_.kingSideCell) == 1 && b_(6, home) == kEmpty && b_(7, home) == kEmpty &&
        b_(8, home) == rook && squaresSafe({5, 6, 7})) {
      append(5, home, 7, home, kKingSideCastle);
    }
    if (b_.stateCell(rules_.queenSideCell) == 1 && b_(4, home) == kEmpty && b_(3, home) == kEmpty &&
        b_(2, home) == kEmpty && b_(1, home) == rook && squaresSafe({5, 4, 3})) {
      append(5, home, 3, home, kQueenSideCastle);
    }
    (rules_.side == kWhite ? pos_.whiteKingAttacked : pos_.blackKingAttacked) = false;
  }

  // The side's attack test with its king square put on each of the home
  // rank's squares in turn (the king itself stays where it stands), then on
  // e1 / e8.
  bool squaresSafe(std::initializer_list<int> files) {
    const bool white = rules_.side == kWhite;
    std::int16_t& kingX = white ? pos_.whiteKingX : pos_.blackKingX;
    std::int16_t& kingY = white ? pos_.whiteKingY : pos_.blackKingY;
    bool attacked = false;
    for (const int x : files) {
      kingX = static_cast<std::int16_t>(x);
      kingY = static_cast<std::int16_t>(rules_.homeRow);
      if (white ? isWhiteKingAttacked(pos_) : isBlackKingAttacked(pos_)) attacked = true;
    }
    kingX = 5;
    kingY = static_cast<std::int16_t>(rules_.homeRow);
    return !attacked;
  }

  // The record of a move the trial finds legal, with the code it takes (the
  // pawn for en passant). A move onto the enemy king is recorded only on
  // request (only a position whose side not to move is in check offers one);
  // a full list takes no more.
  void append(int fromX, int fromY, int toX, int toY, int code) {
    const Move m{static_cast<std::int16_t>(fromX), static_cast<std::int16_t>(fromY),
                 static_cast<std::int16_t>(toX), static_cast<std::int16_t>(toY),
                 static_cast<std::int16_t>(code)};
    if (!legalityTrial(pos_, rules_.side, m)) return;
    const std::int16_t taken =
        code == kEnPassant ? static_cast<std::int16_t>(-rules_.sign * kPawn) : b_(toX, toY);
    if (kingCaptures_ == KingCaptures::kRefused && b_(toX, toY) == -rules_.sign * kKing) return;
    if (list_.count >= MoveList::kCapacity) return;
    ++list_.count;
    list_[list_.count] = MoveRecord{m.fromX, m.fromY, m.toX, m.toY, taken, m.specialCode};
  }

  Position& pos_;
  Board& b_;
  MoveList& list_;
  const SideRules& rules_;
  KingCaptures kingCaptures_;
};

// The side's list: its pieces scanned white's way from a8 along each rank to
// h1, black's the other way round, from h1 to a8. Leaves the side's flag at 0.
void generate(Position& pos, MoveList& list, const SideRules& rules, KingCaptures kingCaptures) {
  list.count = 0;
  Generation generation(pos, list, rules, kingCaptures);
  for (int n = 0; n < 64; ++n) {
    const int square = rules.side == kWhite ? n : 63 - n;
    const int x = 1 + square % 8;
    const int y = 1 + square / 8;
    if (pos.board(x, y) * rules.sign > 0) generation.pieceMoves(x, y);
  }
  (rules.side == kWhite ? pos.whiteKingAttacked : pos.blackKingAttacked) = false;
}

}  // namespace

void generateWhiteMoves(Position& pos, MoveList& whiteMoves, KingCaptures kingCaptures) {
  generate(pos, whiteMoves, kWhiteRules, kingCaptures);
}

void generateBlackMoves(Position& pos, MoveList& blackMoves, KingCaptures kingCaptures) {
  generate(pos, blackMoves, kBlackRules, kingCaptures);
}

bool tryWhiteMove(Position& pos, const Move& move) {
  return legalityTrial(pos, kWhite, move);
}
bool tryBlackMove(Position& pos, const Move& move) {
  return legalityTrial(pos, kBlack, move);
}

}  // namespace qv::reference
