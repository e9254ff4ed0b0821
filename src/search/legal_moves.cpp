/*
 * Lists one side's legal moves from the piece sets, with few moves tried on the board.
 * generateLegalMoves calls listLegalMoves, which picks the side's LegalMoves and runs it. The run
 * first looks from the king, then scans the side's pieces; their moves pass through pieceMove or,
 * for the king, kingMove, which drop the illegal ones before append writes the rest. When the king
 * look fails, generateLegalMoves falls back on the board's own generator.
 */
#include "search/legal_moves.h"

#include <bit>
#include <cstring>

#include "board/attacks.h"
#include "board/king_safety.h"
#include "board/movegen.h"
#include "board/square_attacks.h"
#include "board/square_bits.h"
#include "search/horizon_moves.h"

namespace qv {

namespace {

using square_bits::fileSet;
using square_bits::kTables;
using square_bits::nearest;
using square_bits::setOf;
using square_bits::xOf;
using square_bits::yOf;

// Per-side constants that let one body serve both colours. Rows run from 1 to 8 with black's home
// row first, so white pawns move toward row 1: from bit 52 one step reaches 44 and two reach 36.
template <int Side>
struct Rules;

template <>
struct Rules<kWhite> {
  static constexpr int sign = 1;
  static constexpr int ahead = -8;  // a pawn's step in bits
  static constexpr int farRow = 1;
  static constexpr int doubleFrom = 7;
  // The row a pawn must stand on to take en passant, which is also the row where the enemy's
  // double step ends.
  static constexpr int passantRow = 4;
  static constexpr int enemyDoubleFrom = 2;
  static constexpr int homeRow = 8;
  static constexpr int kingSideCell = state::whiteKingSideCastle;
  static constexpr int queenSideCell = state::whiteQueenSideCastle;
};

template <>
struct Rules<kBlack> {
  static constexpr int sign = -1;
  static constexpr int ahead = 8;
  static constexpr int farRow = 8;
  static constexpr int doubleFrom = 2;
  static constexpr int passantRow = 5;
  static constexpr int enemyDoubleFrom = 7;
  static constexpr int homeRow = 1;
  static constexpr int kingSideCell = state::blackKingSideCastle;
  static constexpr int queenSideCell = state::blackQueenSideCastle;
};

// Lists every legal move of Side in the generator's order: the pieces in
// scan order (white from a8 toward h1, black from h1 toward a8), each piece's
// moves in the order of its rays and steps.
template <int Side>
class LegalMoves {
 public:
  LegalMoves(SearchNode& node, MoveList& out)
      : node_(node),
        sets_(node.sets),
        cells_(node.pos.board.cells.data()),
        out_(out),
        own_(node.sets.of[Side][0]),
        enemy_(node.sets.of[1 - Side][0]),
        occupied_(own_ | enemy_) {}

  bool run() {
    // One king, named by the king squares; the full collector deals with
    // the rest.
    if (!lookFromTheKing<Side>(node_.pos, sets_, own_, occupied_, look_)) return false;
    // Cleared only after the king look succeeds, so a false return leaves the caller's list
    // untouched.
    out_.count = 0;
    std::uint64_t pieces = own_;
    while (pieces != 0) {
      // White takes the lowest bit first and black the highest: with bits 0 and 63 set, white
      // starts at 0 and black at 63.
      const int from = Side == kWhite ? std::countr_zero(pieces) : 63 - std::countl_zero(pieces);
      pieces &= ~setOf(from);
      pieceMoves(from);
    }
    return true;
  }

  // Meaningful only after run() has returned true; before that the look still holds its defaults.
  bool inCheck() const { return look_.checkers != 0; }

 private:
  using R = Rules<Side>;

  int codeOn(int bit) const { return cells_[square_bits::cellOfBit(bit)]; }

  void append(int from, int to, int captured, int code) {
    // Entries count from 1, so slot 0 is never written here; a move beyond the capacity is dropped
    // silently.
    if (out_.count >= MoveList::kCapacity) return;
    out_[++out_.count] =
        MoveRecord{static_cast<std::int16_t>(xOf(from)), static_cast<std::int16_t>(yOf(from)),
                   static_cast<std::int16_t>(xOf(to)),   static_cast<std::int16_t>(yOf(to)),
                   static_cast<std::int16_t>(captured),  static_cast<std::int16_t>(code)};
  }

  // A move of a piece other than the king.
  void pieceMove(int from, int to, int captured, int code) {
    // En passant needs the trial even for an unpinned pawn: two pawns leave their squares at once,
    // which may open a line, and a captured checking pawn does not stand on the target square.
    // Other unpinned pieces need only the evasion mask: with the king on bit 60 and a lone rook
    // checking from 36, that mask is 36, 44 and 52.
    if (((look_.pinned >> from) & 1u) != 0 || code == kEnPassant) {
      const Move m{static_cast<std::int16_t>(xOf(from)), static_cast<std::int16_t>(yOf(from)),
                   static_cast<std::int16_t>(xOf(to)), static_cast<std::int16_t>(yOf(to)),
                   static_cast<std::int16_t>(code)};
      if (!trialLegal(node_.pos, Side, m)) return;
    } else if (((look_.evasions >> to) & 1u) == 0) {
      return;
    }
    append(from, to, captured, code);
  }

  // The targets of a jump table in its order: empty squares and enemy pieces.
  void jumps(int from, const square_bits::Jumps& order) {
    const std::uint64_t targets = ~own_;
    // The square alone identifies the king, because run() goes on only when the side has exactly
    // one.
    const bool king = from == look_.king;
    for (int i = 0; i < order.count; ++i) {
      const int to = order.bits[i];
      if (((targets >> to) & 1u) == 0) continue;
      if (king) {
        kingMove(to, codeOn(to), kOrdinaryMove);
      } else {
        pieceMove(from, to, codeOn(to), kOrdinaryMove);
      }
    }
  }

  void kingMove(int to, int captured, int code) {
    // The king is lifted off its old square so that it does not shield the target. With a rook on
    // bit 4 checking a king on 52, a step back to 60 would otherwise seem out of the rook's reach.
    if (attackedOn<Side>(sets_, occupied_ & ~setOf(look_.king), to)) return;
    append(look_.king, to, captured, code);
  }

  // A slider's moves ray by ray, each ray's squares from the nearest out.
  void slide(int from, std::uint64_t reached, int firstDirection, int endDirection) {
    const std::uint64_t targets = reached & ~own_;
    // Directions 0 to 3 are the diagonals and 4 to 7 the orthogonals, so a queen's diagonal moves
    // come first.
    for (int d = firstDirection; d < endDirection; ++d) {
      std::uint64_t onRay = targets & kTables.ray[from][d];
      while (onRay != 0) {
        const int to = nearest(onRay, d);
        onRay &= ~setOf(to);
        pieceMove(from, to, codeOn(to), kOrdinaryMove);
      }
    }
  }

  void pawnTarget(int from, int to, int captured) {
    if (yOf(to) == R::farRow) {
      // The promotion codes are consecutive, and counting down puts the queen first. Each one goes
      // through pieceMove as a move of its own.
      for (int code = kPromoteQueen; code >= kPromoteKnight; --code) {
        pieceMove(from, to, captured, code);
      }
    } else {
      pieceMove(from, to, captured, kOrdinaryMove);
    }
  }

  void pawnMoves(int from) {
    const int y = yOf(from);
    const int x = xOf(from);
    // From the far row the square ahead would lie outside bits 0 to 63, and the shifts below would
    // be undefined.
    if (y == R::farRow) return;
    const int ahead = from + R::ahead;
    // The row test comes first so that the two-step bit is formed only where it stays on the
    // board. Both squares must be empty, and the double step is listed before the single one.
    if (y == R::doubleFrom && ((occupied_ >> (ahead + R::ahead)) & 1u) == 0 &&
        ((occupied_ >> ahead) & 1u) == 0) {
      pieceMove(from, ahead + R::ahead, 0, kOrdinaryMove);
    }
    if (y == R::passantRow) {
      const Board& b = node_.pos.board;
      const int lastToX = b.stateCell(state::lastToX);
      const int lastToY = b.stateCell(state::lastToY);
      const int lastFromY = b.stateCell(state::lastFromY);
      // The last move must be an enemy pawn's double step that ended on this row. The onBoard test
      // guards the board read after it.
      if (lastToY == R::passantRow && lastFromY == R::enemyDoubleFrom &&
          board_cells::onBoard(lastToX, lastToY) && b(lastToX, lastToY) == -R::sign * kPawn) {
        // The target square is empty, so the captured code is passed explicitly. A white pawn on
        // bit 28 beside a pawn on 27 moves to 19.
        if (x - 1 == lastToX) pieceMove(from, ahead - 1, -R::sign * kPawn, kEnPassant);
        if (x + 1 == lastToX) pieceMove(from, ahead + 1, -R::sign * kPawn, kEnPassant);
      }
    }
    if (((occupied_ >> ahead) & 1u) == 0) pawnTarget(from, ahead, 0);
    // Without the file test the capture would wrap round the edge: from bit 48 on file 1, ahead -
    // 1 is 39, on file 8 of another row.
    if (x > 1 && ((enemy_ >> (ahead - 1)) & 1u) != 0)
      pawnTarget(from, ahead - 1, codeOn(ahead - 1));
    if (x < 8 && ((enemy_ >> (ahead + 1)) & 1u) != 0)
      pawnTarget(from, ahead + 1, codeOn(ahead + 1));
  }

  // Castling: the state 1, the squares between king and rook empty, the rook
  // in its corner, the king's square and the two it crosses and reaches not
  // attacked; then the king's move tried like any king move.
  void castling() {
    const Board& b = node_.pos.board;
    constexpr int home = R::homeRow;
    if (look_.king != square_bits::bitOf(5, home)) return;
    const int rook = R::sign * kRook;
    // Here the king still counts as a blocker on its home square. Testing file 5 as well rules out
    // castling while in check.
    const auto safe = [&](int x) {
      return !attackedOn<Side>(sets_, occupied_, square_bits::bitOf(x, home));
    };
    if (b.stateCell(R::kingSideCell) == 1 && b(6, home) == 0 && b(7, home) == 0 &&
        b(8, home) == rook && safe(5) && safe(6) && safe(7)) {
      kingMove(square_bits::bitOf(7, home), 0, kKingSideCastle);
    }
    // File 2 must be empty for the rook's path but is not tested for attack, since the king never
    // crosses it.
    if (b.stateCell(R::queenSideCell) == 1 && b(4, home) == 0 && b(3, home) == 0 &&
        b(2, home) == 0 && b(1, home) == rook && safe(5) && safe(4) && safe(3)) {
      kingMove(square_bits::bitOf(3, home), 0, kQueenSideCastle);
    }
  }

  void pieceMoves(int from) {
    const int type = codeOn(from) * R::sign;
    switch (type) {
      case kKnight:
        jumps(from, kTables.knightJumps[from]);
        return;
      case kBishop:
        slide(from, square_bits::diagonalReach(from, occupied_), 0, 4);
        return;
      case kRook:
        slide(from, square_bits::orthogonalReach(from, occupied_), 4, 8);
        return;
      case kQueen:
        slide(from,
              square_bits::diagonalReach(from, occupied_) |
                  square_bits::orthogonalReach(from, occupied_),
              0, 8);
        return;
      case kKing:
        jumps(from, kTables.kingSteps[from]);
        // Castling follows the king's ordinary steps, which keeps the generator's order.
        castling();
        return;
      case kPawn:
        pawnMoves(from);
        return;
      default:
        return;
    }
  }

  SearchNode& node_;
  const PieceSets& sets_;
  const std::int16_t* cells_;
  MoveList& out_;
  // own_ and enemy_ must stay declared before occupied_: members are initialised in declaration
  // order, and occupied_ is built from both.
  const std::uint64_t own_;
  const std::uint64_t enemy_;
  const std::uint64_t occupied_;
  KingLook look_;
};

}  // namespace

// Turns the run-time side into a template argument. inCheck is written only on success, so a
// caller must not read it after false.
bool listLegalMoves(SearchNode& node, int side, MoveList& moves, bool& inCheck) {
  if (side == kWhite) {
    LegalMoves<kWhite> legal(node, moves);
    if (!legal.run()) return false;
    inCheck = legal.inCheck();
  } else {
    LegalMoves<kBlack> legal(node, moves);
    if (!legal.run()) return false;
    inCheck = legal.inCheck();
  }
  return true;
}

void generateLegalMoves(SearchNode& node, int side, MoveList& moves) {
  bool inCheck = false;
  if (!listLegalMoves(node, side, moves, inCheck)) generateLegalMoves(node.pos, side, moves);
}

}  // namespace qv
