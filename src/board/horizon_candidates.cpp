#include "board/horizon_candidates.h"

#include <bit>

#include "board/attacks.h"
#include "board/geometry.h"
#include "board/king_safety.h"
#include "board/movegen.h"
#include "board/square_attacks.h"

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
  // The source squares of targets reached by `step`.
  static std::uint64_t back(std::uint64_t targets, int step) { return targets << -step; }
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
  static std::uint64_t back(std::uint64_t targets, int step) { return targets >> step; }
};

template <int Side>
class QuickCandidates {
 public:
  QuickCandidates(Position& pos, const PieceSets& sets, HorizonCandidates& out)
      : pos_(pos),
        sets_(sets),
        cells_(pos.board.cells.data()),
        out_(out),
        own_(sets.of[Side][0]),
        enemy_(sets.of[1 - Side][0]),
        occupied_(own_ | enemy_) {}

  bool run() {
    // One king, named by the king squares; the full collector deals with
    // the rest.
    if (!detail::lookFromTheKing<Side>(pos_, sets_, occupied_, look_)) return false;

    findSources();
    // The pieces with something to list, in the scan order: each piece's
    // entries follow each other in the generator's list.
    std::uint64_t sources = sources_;
    while (sources != 0) {
      const int from = Side == kWhite ? std::countr_zero(sources) : 63 - std::countl_zero(sources);
      sources &= ~setOf(from);
      const int type = types_[from];
      if (type == kPawn) {
        pawnEntries(from);
        continue;
      }
      const std::uint64_t targets = targets_[from];
      if (type == kKing) {
        kingEntries(from);
      } else if ((targets & (targets - 1)) == 0) {
        const int to = std::countr_zero(targets);
        add(from, to, P::sign * type, kOrdinaryMove, codeOn(to));
      } else {
        pieceEntries(from, type,
                     type == kKnight ? kTables.knightJump[from] : kTables.lineDirection[from]);
      }
    }
    if (count_ < 2 && !twoLegalMovesWithQuiet()) return false;

    out_.count = count_;
    out_.legalCount = 2;
    out_.inCheck = look_.inCheck;
    return true;
  }

 private:
  using P = PawnRules<Side>;

  void put(int from, int to, int mover, int captured, int code) {
    out_.list[static_cast<unsigned>(count_++)] =
        HorizonCandidate{static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to),
                         static_cast<std::int8_t>(mover), static_cast<std::int8_t>(captured),
                         static_cast<std::int8_t>(code)};
  }

  // A piece that may have entries: recorded as a source when it takes
  // something.
  void source(int from, int type, std::uint64_t targets) {
    sources_ |= static_cast<std::uint64_t>(targets != 0) << from;
    types_[from] = static_cast<std::int8_t>(type);
    targets_[from] = targets;
  }

  // Every piece with a capture, a queen promotion or an en passant capture,
  // and the enemy pieces each can take (pawns apart: their moves are found
  // again from their square).
  void findSources() {
    const auto& mine = sets_.of[Side];
    const std::uint64_t pawns = mine[kPawn] & ~rowSet(P::farRow);
    if (pawns != 0) {
      captureTowardA_ = P::towardA(pawns) & enemy_;
      captureTowardH_ = P::towardH(pawns) & enemy_;
      promotion_ = P::ahead(pawns) & rowSet(P::farRow) & ~occupied_;
      findPassant(pawns);
      std::uint64_t from = P::back(captureTowardA_, P::towardAStep) |
                           P::back(captureTowardH_, P::towardHStep) |
                           P::back(promotion_, P::aheadStep) | passantSources_;
      for (; from != 0; from &= from - 1) {
        const int square = std::countr_zero(from);
        sources_ |= setOf(square);
        types_[square] = kPawn;
      }
    }
    for (std::uint64_t k = mine[kKnight]; k != 0; k &= k - 1) {
      const int from = std::countr_zero(k);
      source(from, kKnight, kTables.knight[from] & enemy_);
    }
    for (std::uint64_t p = mine[kBishop]; p != 0; p &= p - 1) {
      const int from = std::countr_zero(p);
      source(from, kBishop, square_bits::diagonalReach(from, occupied_) & enemy_);
    }
    for (std::uint64_t p = mine[kRook]; p != 0; p &= p - 1) {
      const int from = std::countr_zero(p);
      source(from, kRook, square_bits::orthogonalReach(from, occupied_) & enemy_);
    }
    for (std::uint64_t p = mine[kQueen]; p != 0; p &= p - 1) {
      const int from = std::countr_zero(p);
      source(from, kQueen,
             (square_bits::diagonalReach(from, occupied_) |
              square_bits::orthogonalReach(from, occupied_)) &
                 enemy_);
    }
    source(look_.king, kKing, kTables.king[look_.king] & enemy_);
  }

  // En passant: the last move a double step of an enemy pawn onto the
  // pawn's row, beside it.
  void findPassant(std::uint64_t pawns) {
    const Board& b = pos_.board;
    const int lastToY = b.stateCell(state::lastToY);
    if (lastToY != P::passantRow) return;
    const int lastToX = b.stateCell(state::lastToX);
    if (b.stateCell(state::lastFromY) != P::enemyDoubleFrom ||
        !board_cells::onBoard(lastToX, lastToY) || b(lastToX, lastToY) != -P::sign * kPawn) {
      return;
    }
    victim_ = square_bits::bitOf(lastToX, lastToY);
    if (lastToX < 8 && ((pawns >> (victim_ + 1)) & 1u) != 0) {
      passantSources_ |= setOf(victim_ + 1);  // takes toward the a-file
    }
    if (lastToX > 1 && ((pawns >> (victim_ - 1)) & 1u) != 0) {
      passantSources_ |= setOf(victim_ - 1);  // takes toward the h-file
    }
  }

  // A pawn's entries in its order: en passant, the queen promotion of its
  // step, its captures toward the a-file and toward the h-file.
  void pawnEntries(int from) {
    constexpr int pawn = P::sign * kPawn;
    if (((passantSources_ >> from) & 1u) != 0) {
      add(from, victim_ + P::aheadStep, pawn, kEnPassant, -pawn);
    }
    const int ahead = from + P::aheadStep;
    if (((promotion_ >> ahead) & 1u) != 0) add(from, ahead, pawn, kPromoteQueen, 0);
    const int towardA = from + P::towardAStep;
    if (xOf(from) > 1 && ((captureTowardA_ >> towardA) & 1u) != 0) pawnCapture(from, towardA);
    const int towardH = from + P::towardHStep;
    if (xOf(from) < 8 && ((captureTowardH_ >> towardH) & 1u) != 0) pawnCapture(from, towardH);
  }

  // The captures of a knight, bishop, rook or queen, in the order of its
  // jumps or rays.
  void pieceEntries(int from, int type, const std::array<std::uint8_t, 64>& order) {
    int to[8];
    const int n = ordered(targets_[from], order, to);
    for (int i = 0; i < n; ++i) add(from, to[i], P::sign * type, kOrdinaryMove, codeOn(to[i]));
  }

  // The king's captures, legal when the target is not attacked with the king
  // gone from its square.
  void kingEntries(int from) {
    const std::uint64_t targets = targets_[from];
    const std::uint64_t without = occupied_ & ~setOf(from);
    const square_bits::Jumps& steps = kTables.kingSteps[from];
    for (int i = 0; i < steps.count; ++i) {
      const int to = steps.bits[i];
      if (((targets >> to) & 1u) == 0 || attackedOn<Side>(sets_, without, to)) continue;
      put(from, to, P::sign * kKing, codeOn(to), kOrdinaryMove);
    }
  }

  // The squares of a set (eight at most, one on each ray or jump) by their
  // index in `order`.
  static int ordered(std::uint64_t targets, const std::array<std::uint8_t, 64>& order, int* to) {
    int n = 0;
    for (; targets != 0; targets &= targets - 1) {
      const int square = std::countr_zero(targets);
      int j = n++;
      while (j > 0 && order[to[j - 1]] > order[square]) {
        to[j] = to[j - 1];
        --j;
      }
      to[j] = square;
    }
    return n;
  }

  // A candidate of a piece other than the king.
  void add(int from, int to, int mover, int code, int captured) {
    if (((look_.pinned >> from) & 1u) != 0 || code == kEnPassant) {
      const Move m{static_cast<std::int16_t>(xOf(from)), static_cast<std::int16_t>(yOf(from)),
                   static_cast<std::int16_t>(xOf(to)), static_cast<std::int16_t>(yOf(to)),
                   static_cast<std::int16_t>(code)};
      if (!trialLegal(pos_, Side, m)) return;
    } else if (((look_.evasions >> to) & 1u) == 0) {
      return;
    }
    put(from, to, mover, captured, code);
  }

  int codeOn(int bit) const { return cells_[square_bits::cellOfBit(bit)]; }

  // The four promotions of a capture, or the capture itself.
  void pawnCapture(int from, int to) {
    constexpr int pawn = P::sign * kPawn;
    const int captured = codeOn(to);
    if (yOf(to) != P::farRow) {
      add(from, to, pawn, kOrdinaryMove, captured);
      return;
    }
    for (int code = kPromoteQueen; code >= kPromoteKnight; --code)
      add(from, to, pawn, code, captured);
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
    const std::uint64_t empty = ~occupied_ & look_.evasions;
    const std::uint64_t free = ~look_.pinned;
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
    const std::uint64_t without = occupied_ & ~setOf(look_.king);
    for (std::uint64_t t = kTables.king[look_.king] & ~occupied_; t != 0; t &= t - 1) {
      if (!attackedOn<Side>(sets_, without, std::countr_zero(t)) && --needed == 0) return true;
    }
    return false;
  }

  Position& pos_;
  const PieceSets& sets_;
  const std::int16_t* cells_;
  HorizonCandidates& out_;
  const std::uint64_t own_;
  const std::uint64_t enemy_;
  const std::uint64_t occupied_;
  detail::KingSafety look_;
  int count_ = 0;
  // The pieces with entries, the type of each and the enemy pieces it takes
  // (set only for the squares of sources_).
  std::uint64_t sources_ = 0;
  std::int8_t types_[64];
  std::uint64_t targets_[64];
  // The pawns' captures toward the a-file and the h-file and their steps to
  // the far row, as target squares; the pawns that take en passant, and the
  // pawn they take.
  std::uint64_t captureTowardA_ = 0;
  std::uint64_t captureTowardH_ = 0;
  std::uint64_t promotion_ = 0;
  std::uint64_t passantSources_ = 0;
  int victim_ = 0;
};

}  // namespace

// The whole legal list, filtered: the boards the quick candidates leave
// (fewer than two legal moves, castling needed to make two, king squares
// that do not name the side's only king).
namespace {

void pickFromTheWholeList(Position& pos, const PieceSets* sets, int side, HorizonCandidates& out) {
  out.inCheck = kingAttacked(pos, side);
  MoveList& moves = out.legalMoves;
  generateTreeMoves(pos, sets, side, moves);
  out.legalCount = moves.count < 2 ? moves.count : 2;
  out.count = 0;
  for (int i = 1; i <= moves.count; ++i) {
    const MoveRecord& r = moves[i];
    const bool captures = side == kWhite ? r.captured < 0 : r.captured > 0;
    if (!captures && moves.count != 1 && r.specialCode != kPromoteQueen) continue;
    out.list[static_cast<unsigned>(out.count++)] = HorizonCandidate{
        static_cast<std::uint8_t>(square_bits::bitOf(r.fromX, r.fromY)),
        static_cast<std::uint8_t>(square_bits::bitOf(r.toX, r.toY)),
        static_cast<std::int8_t>(pos.board(r.fromX, r.fromY)), static_cast<std::int8_t>(r.captured),
        static_cast<std::int8_t>(r.specialCode)};
  }
}

}  // namespace

void generateHorizonCandidates(Position& pos, int side, HorizonCandidates& out) {
  pickFromTheWholeList(pos, nullptr, side, out);
}

void generateHorizonCandidates(Position& pos, const PieceSets& sets, int side,
                               HorizonCandidates& out) {
  const bool done = side == kWhite ? QuickCandidates<kWhite>(pos, sets, out).run()
                                   : QuickCandidates<kBlack>(pos, sets, out).run();
  if (!done) pickFromTheWholeList(pos, &sets, side, out);
}

}  // namespace qv
