#include "search/horizon_captures.h"

#include <bit>

#include "board/square_bits.h"
#include "search/fast_attacks.h"
#include "search/set_attacks.h"

namespace qv {

namespace {

using square_bits::fileSet;
using square_bits::kTables;
using square_bits::nearest;
using square_bits::rowSet;
using square_bits::setOf;
using square_bits::xOf;
using square_bits::yOf;

// What the pawns of one colour do on the bits.
template <int Side>
struct PawnRules;

template <>
struct PawnRules<kWhite> {
  static constexpr int sign = 1;
  static constexpr int farRow = 1;  // promotion row; a pawn standing there has no moves
  static constexpr int passantRow = 4;
  static constexpr int enemyDoubleFrom = 2;
  static std::uint64_t ahead(std::uint64_t pawns) { return pawns >> 8; }
  // Captures toward the a-file and toward the h-file, as target squares.
  static std::uint64_t towardA(std::uint64_t pawns) { return (pawns & ~fileSet(1)) >> 9; }
  static std::uint64_t towardH(std::uint64_t pawns) { return (pawns & ~fileSet(8)) >> 7; }
  static constexpr int aheadStep = -8;
  static constexpr int towardAStep = -9;
  static constexpr int towardHStep = -7;
};

template <>
struct PawnRules<kBlack> {
  static constexpr int sign = -1;
  static constexpr int farRow = 8;
  static constexpr int passantRow = 5;
  static constexpr int enemyDoubleFrom = 7;
  static std::uint64_t ahead(std::uint64_t pawns) { return pawns << 8; }
  static std::uint64_t towardA(std::uint64_t pawns) { return (pawns & ~fileSet(1)) << 7; }
  static std::uint64_t towardH(std::uint64_t pawns) { return (pawns & ~fileSet(8)) << 9; }
  static constexpr int aheadStep = 8;
  static constexpr int towardAStep = 7;
  static constexpr int towardHStep = 9;
};

// The order of a pawn's moves in the generator: en passant toward the a-file,
// then toward the h-file, the single step (its promotions queen first), the
// capture toward the a-file (queen, rook, bishop, knight), toward the h-file.
enum PawnOrder : int {
  kPassantTowardA = 0,
  kPassantTowardH = 1,
  kStepAhead = 2,
  kCaptureTowardA = 3,
  kCaptureTowardH = 7,
};

template <int Side>
class QuickCandidates {
 public:
  QuickCandidates(SearchNode& node, HorizonCandidates& out)
      : node_(node),
        sets_(node.sets),
        cells_(node.pos.board.cells.data()),
        out_(out),
        own_(node.sets.of[Side][0]),
        enemy_(node.sets.of[1 - Side][0]),
        occupied_(own_ | enemy_) {}

  bool run() {
    const Position& pos = node_.pos;
    const int kx = Side == kWhite ? pos.whiteKingX : pos.blackKingX;
    const int ky = Side == kWhite ? pos.whiteKingY : pos.blackKingY;
    if (!board_cells::onBoard(kx, ky)) return false;
    king_ = square_bits::bitOf(kx, ky);
    // One king, named by the king squares; the full collector deals with
    // the rest.
    if (sets_.of[Side][kKing] != setOf(king_)) return false;
    lookFromTheKing();

    const auto& mine = sets_.of[Side];
    pawnCaptures();
    for (std::uint64_t k = mine[kKnight]; k != 0; k &= k - 1) knightCaptures(std::countr_zero(k));
    for (std::uint64_t p = mine[kBishop]; p != 0; p &= p - 1) {
      const int from = std::countr_zero(p);
      if ((kTables.diagonals[from] & enemy_) != 0) sliderCaptures(from, P::sign * kBishop, 0, 4);
    }
    for (std::uint64_t p = mine[kRook]; p != 0; p &= p - 1) {
      const int from = std::countr_zero(p);
      if ((kTables.orthogonals[from] & enemy_) != 0) sliderCaptures(from, P::sign * kRook, 4, 8);
    }
    for (std::uint64_t p = mine[kQueen]; p != 0; p &= p - 1) {
      const int from = std::countr_zero(p);
      if ((kTables.lines[from] & enemy_) != 0) sliderCaptures(from, P::sign * kQueen, 0, 8);
    }
    if ((kTables.king[king_] & enemy_) != 0) kingCaptures();
    if (count_ < 2 && !twoLegalMovesWithQuiet()) return false;

    out_.count = count_;
    out_.legalCount = 2;
    out_.inCheck = checkers_ != 0;
    return true;
  }

 private:
  using P = PawnRules<Side>;

  static int scanIndex(int bit) { return Side == kWhite ? bit : 63 - bit; }

  // Puts a legal candidate into the list at its place in the generator's
  // order: by source square in the scan order, then each piece's own order.
  void put(int from, int to, int mover, int captured, int code, int order) {
    const int key = scanIndex(from) * 16 + order;
    const HorizonCandidate c{static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to),
                             static_cast<std::int8_t>(mover), static_cast<std::int8_t>(captured),
                             static_cast<std::int8_t>(code)};
    int j = count_++;
    while (j > 0 && keys_[j - 1] > key) {
      keys_[j] = keys_[j - 1];
      out_.list[static_cast<unsigned>(j)] = out_.list[static_cast<unsigned>(j - 1)];
      --j;
    }
    keys_[j] = key;
    out_.list[static_cast<unsigned>(j)] = c;
  }

  // One look from the king square: the enemy pieces attacking it (as the
  // attack test finds them), and the pieces of the side that stand alone
  // between the king and an enemy slider on its line (pinned: their moves are
  // tried like the generator's). In check, a move of another piece that is
  // not pinned is legal exactly when it takes the only checking piece or
  // steps between it and the king (two checks leave no such move).
  void lookFromTheKing() {
    const auto& enemy = sets_.of[1 - Side];
    checkers_ = (kTables.knight[king_] & enemy[kKnight]) |
                (kTables.pawnAttackers[Side][king_] & enemy[kPawn]) |
                (kTables.king[king_] & enemy[kKing]);
    std::uint64_t blocks = 0;  // squares between the king and a checking slider
    std::uint64_t snipers = (kTables.diagonals[king_] & (enemy[kBishop] | enemy[kQueen])) |
                            (kTables.orthogonals[king_] & (enemy[kRook] | enemy[kQueen]));
    while (snipers != 0) {
      const int sniper = std::countr_zero(snipers);
      snipers &= snipers - 1;
      const std::uint64_t line = square_bits::between(king_, sniper);
      const std::uint64_t inBetween = line & occupied_;
      if (inBetween == 0) {
        checkers_ |= setOf(sniper);
        blocks |= line;
      } else if ((inBetween & (inBetween - 1)) == 0 && (inBetween & own_) != 0) {
        pinned_ |= inBetween;
      }
    }
    if (checkers_ != 0) {
      evasions_ = (checkers_ & (checkers_ - 1)) == 0 ? checkers_ | blocks : 0;
    }
  }

  // A candidate of a piece other than the king.
  void add(int from, int to, int mover, int code, int captured, int order) {
    if (((pinned_ >> from) & 1u) != 0 || code == kEnPassant) {
      const Move m{static_cast<std::int16_t>(xOf(from)), static_cast<std::int16_t>(yOf(from)),
                   static_cast<std::int16_t>(xOf(to)), static_cast<std::int16_t>(yOf(to)),
                   static_cast<std::int16_t>(code)};
      if (!trialLegal(node_.pos, Side, m)) return;
    } else if (((evasions_ >> to) & 1u) == 0) {
      return;
    }
    put(from, to, mover, captured, code, order);
  }

  int codeOn(int bit) const { return cells_[square_bits::cellOfBit(bit)]; }

  // The four promotions of a capture, or the capture itself.
  void pawnCapture(int from, int to, int order) {
    const int captured = codeOn(to);
    if (yOf(to) != P::farRow) {
      add(from, to, P::sign * kPawn, kOrdinaryMove, captured, order);
      return;
    }
    for (int code = kPromoteQueen; code >= kPromoteKnight; --code) {
      add(from, to, P::sign * kPawn, code, captured, order + kPromoteQueen - code);
    }
  }

  void pawnCaptures() {
    const std::uint64_t pawns = sets_.of[Side][kPawn] & ~rowSet(P::farRow);
    if (pawns == 0) return;
    for (std::uint64_t t = P::towardA(pawns) & enemy_; t != 0; t &= t - 1) {
      const int to = std::countr_zero(t);
      pawnCapture(to - P::towardAStep, to, kCaptureTowardA);
    }
    for (std::uint64_t t = P::towardH(pawns) & enemy_; t != 0; t &= t - 1) {
      const int to = std::countr_zero(t);
      pawnCapture(to - P::towardHStep, to, kCaptureTowardH);
    }
    // The step to the far row as a queen.
    for (std::uint64_t t = P::ahead(pawns) & rowSet(P::farRow) & ~occupied_; t != 0; t &= t - 1) {
      const int to = std::countr_zero(t);
      add(to - P::aheadStep, to, P::sign * kPawn, kPromoteQueen, 0, kStepAhead);
    }
    // En passant: the last move a double step of an enemy pawn onto the
    // pawn's row, beside it.
    const Board& b = node_.pos.board;
    const int lastToY = b.stateCell(state::lastToY);
    if (lastToY != P::passantRow) return;
    const int lastToX = b.stateCell(state::lastToX);
    if (b.stateCell(state::lastFromY) != P::enemyDoubleFrom ||
        !board_cells::onBoard(lastToX, lastToY) || b(lastToX, lastToY) != -P::sign * kPawn) {
      return;
    }
    const int victim = square_bits::bitOf(lastToX, lastToY);
    const int taken = -P::sign * kPawn;
    if (lastToX < 8 && ((pawns >> (victim + 1)) & 1u) != 0) {
      add(victim + 1, victim + P::aheadStep, P::sign * kPawn, kEnPassant, taken, kPassantTowardA);
    }
    if (lastToX > 1 && ((pawns >> (victim - 1)) & 1u) != 0) {
      add(victim - 1, victim + P::aheadStep, P::sign * kPawn, kEnPassant, taken, kPassantTowardH);
    }
  }

  void knightCaptures(int from) {
    for (std::uint64_t t = kTables.knight[from] & enemy_; t != 0; t &= t - 1) {
      const int to = std::countr_zero(t);
      add(from, to, P::sign * kKnight, kOrdinaryMove, codeOn(to), kTables.knightJump[from][to]);
    }
  }

  void sliderCaptures(int from, int mover, int firstDirection, int endDirection) {
    const auto& rays = kTables.ray[from];
    for (int d = firstDirection; d < endDirection; ++d) {
      if ((rays[d] & enemy_) == 0) continue;
      const int first = nearest(rays[d] & occupied_, d);
      if (((enemy_ >> first) & 1u) != 0) add(from, first, mover, kOrdinaryMove, codeOn(first), d);
    }
  }

  // The king's captures, legal when the target is not attacked with the king
  // gone from its square.
  void kingCaptures() {
    const std::uint64_t without = occupied_ & ~setOf(king_);
    for (std::uint64_t t = kTables.king[king_] & enemy_; t != 0; t &= t - 1) {
      const int to = std::countr_zero(t);
      if (attackedOn<Side>(sets_, without, to)) continue;
      put(king_, to, P::sign * kKing, codeOn(to), kOrdinaryMove, kTables.lineDirection[king_][to]);
    }
  }

  // A move of a piece that is neither the king nor pinned is legal when its
  // target is one of the evasions: enough quiet ones of those, or of the
  // king, make two legal moves with the candidates. (Castling is not counted;
  // a position that needs it goes to the full collector.)
  bool twoLegalMovesWithQuiet() {
    int needed = 2 - count_;
    // Takes up to `needed` moves from a set of targets.
    const auto take = [&needed](std::uint64_t targets) {
      while (targets != 0 && needed > 0) {
        targets &= targets - 1;
        --needed;
      }
      return needed == 0;
    };
    const std::uint64_t empty = ~occupied_ & evasions_;
    const std::uint64_t free = ~pinned_;
    const auto& mine = sets_.of[Side];
    if (take(P::ahead(mine[kPawn] & free & ~rowSet(P::farRow)) & empty)) return true;
    for (std::uint64_t k = mine[kKnight] & free; k != 0; k &= k - 1) {
      if (take(kTables.knight[std::countr_zero(k)] & empty)) return true;
    }
    for (std::uint64_t p = (mine[kBishop] | mine[kQueen]) & free; p != 0; p &= p - 1) {
      if (take(square_bits::diagonalReach(std::countr_zero(p), occupied_) & empty)) return true;
    }
    for (std::uint64_t p = (mine[kRook] | mine[kQueen]) & free; p != 0; p &= p - 1) {
      if (take(square_bits::orthogonalReach(std::countr_zero(p), occupied_) & empty)) return true;
    }
    const std::uint64_t without = occupied_ & ~setOf(king_);
    for (std::uint64_t t = kTables.king[king_] & ~occupied_; t != 0; t &= t - 1) {
      if (!attackedOn<Side>(sets_, without, std::countr_zero(t)) && --needed == 0) return true;
    }
    return false;
  }

  SearchNode& node_;
  const PieceSets& sets_;
  const std::int16_t* cells_;
  HorizonCandidates& out_;
  const std::uint64_t own_;
  const std::uint64_t enemy_;
  const std::uint64_t occupied_;
  int king_ = 0;
  std::uint64_t pinned_ = 0;
  std::uint64_t checkers_ = 0;
  std::uint64_t evasions_ = ~std::uint64_t{0};  // targets that answer every check
  int count_ = 0;
  int keys_[MoveList::kCapacity];  // the order of each entry of the list
};

}  // namespace

bool quickHorizonCandidates(SearchNode& node, int side, HorizonCandidates& out) {
  if (side == kWhite) return QuickCandidates<kWhite>(node, out).run();
  return QuickCandidates<kBlack>(node, out).run();
}

}  // namespace qv
