#include "search/horizon_moves.h"

#include <array>
#include <bit>

#include "search/board_occupancy.h"
#include "search/horizon_captures.h"
#include "search/legal_moves.h"

#include "board/attacks.h"
#include "board/king_safety.h"
#include "board/movegen.h"
#include "board/square_bits.h"
#include "board/square_tables.h"

namespace qv {

namespace {

using board_cells::kTables;

template <int Side>
struct Colour;

template <>
struct Colour<kWhite> {
  static constexpr int sign = 1;
  static constexpr int forward = -1;
  static constexpr int doubleFrom = 7;
  static constexpr int passantRow = 4;
  static constexpr int enemyDoubleFrom = 2;
  static constexpr int promotionRow = 1;
  static constexpr int homeRow = 8;
  static constexpr int kingSideCell = state::whiteKingSideCastle;
  static constexpr int queenSideCell = state::whiteQueenSideCastle;
  static int kingX(const Position& pos) { return pos.whiteKingX; }
  static int kingY(const Position& pos) { return pos.whiteKingY; }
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
  static int kingX(const Position& pos) { return pos.blackKingX; }
  static int kingY(const Position& pos) { return pos.blackKingY; }
};

// Goes through the moves of one side in the generator's order, keeps the
// legal captures and queen promotions, and counts legal moves up to two:
// quiet moves are tried only while fewer than two legal moves are known, and
// the first legal quiet one is kept in case it is the only move.
// With Full, every legal move is listed in the generator's order instead.
template <int Side, bool Full>
class Collector {
 public:
  Collector(Position& pos, MoveList& out, const Occupancy& occ)
      : pos_(pos), cells_(pos.board.cells.data()), out_(out) {
    occupied_ = occ.white | occ.black;
    enemy_ = Side == kWhite ? occ.black : occ.white;
    own_ = Side == kWhite ? occ.white : occ.black;
    lookFromTheKing();
  }

  // Returns the number of legal moves, counted up to two unless Full.
  int scan() {
    std::uint64_t own = own_;
    while (own != 0) {
      int bit = 0;
      if (Side == kWhite) {
        bit = std::countr_zero(own);
      } else {
        bit = 63 - std::countl_zero(own);
      }
      own &= ~(std::uint64_t{1} << bit);
      const int from = square_bits::cellOfBit(bit);
      pieceMoves(kTables.x[from], kTables.y[from]);
    }
    if (!Full && deferredKing_ >= 0 && needQuiet()) kingQuietMoves(deferredKing_);
    const int legal = candidateLegal_ + quietLegal_;
    if (!Full && legal == 1 && quietLegal_ == 1) {
      out_.count = 1;
      out_[1] = onlyQuiet_;
    }
    return Full || legal < 2 ? legal : 2;
  }

 private:
  using C = Colour<Side>;

  bool needQuiet() const { return Full || candidateLegal_ + quietLegal_ < 2; }

  void append(const MoveRecord& r) {
    if (out_.count < MoveList::kCapacity) out_[++out_.count] = r;
  }

  static MoveRecord record(int from, int to, int code, int captured) {
    return MoveRecord{kTables.x[from],
                      kTables.y[from],
                      kTables.x[to],
                      kTables.y[to],
                      static_cast<std::int16_t>(captured),
                      static_cast<std::int16_t>(code)};
  }

  // Legal without a trial when the king is not in check, the mover is neither
  // the king nor pinned, and the move is not en passant.
  bool legal(int from, const MoveRecord& r) {
    if (!needsTrial_ && r.specialCode != kEnPassant && !pinned(from) && from != kingCell_) {
      return true;
    }
    // In check, a move of another piece that neither takes the checking piece
    // nor steps between it and the king leaves the king attacked.
    if (inCheck_ && from != kingCell_ && r.specialCode != kEnPassant &&
        !evasion(r.toY * 10 + r.toX)) {
      return false;
    }
    return trialLegal(pos_, Side, r.move());
  }

  void candidate(int from, int to, int code) {
    const int captured = code == kEnPassant ? -C::sign * kPawn : cells_[to];
    const MoveRecord r = record(from, to, code, captured);
    if (!legal(from, r)) return;
    ++candidateLegal_;
    append(r);
  }

  void quiet(int from, int to, int code) {
    if (!needQuiet()) return;
    const MoveRecord r = record(from, to, code, 0);
    if (!legal(from, r)) return;
    if (quietLegal_ == 0) onlyQuiet_ = r;
    ++quietLegal_;
    if (Full) append(r);
  }

  void pawnTarget(int from, int to, bool captures) {
    if (kTables.y[to] == C::promotionRow) {
      for (int code = kPromoteQueen; code >= kPromoteKnight; --code) {
        if (captures || code == kPromoteQueen) {
          candidate(from, to, code);
        } else {
          quiet(from, to, code);
        }
      }
    } else if (captures) {
      candidate(from, to, kOrdinaryMove);
    } else {
      quiet(from, to, kOrdinaryMove);
    }
  }

  void slide(int from, int firstDirection, int lastDirection) {
    if (!Full) {
      fastSlide(from, firstDirection, lastDirection);
      return;
    }
    const auto& rays = kTables.lines[from];
    for (int d = firstDirection; d <= lastDirection; ++d) {
      const board_cells::Ray& r = rays[d];
      for (int s = 0; s < r.length; ++s) {
        const int cell = r.cells[s];
        const int c = cells_[cell] * C::sign;
        if (c == 0) {
          quiet(from, cell, kOrdinaryMove);
          continue;
        }
        if (c < 0) candidate(from, cell, kOrdinaryMove);
        break;
      }
    }
  }

  // The capture at the end of each ray from the occupied squares alone; the
  // empty squares before it are counted at once when all of them are legal
  // (no check, no pin), else walked and tried.
  void fastSlide(int from, int firstDirection, int lastDirection) {
    const bool freeMover = !needsTrial_ && !pinned(from);
    for (int d = firstDirection; d <= lastDirection; ++d) {
      const std::uint64_t ray = square_bits::kTables.ray[kTables.bit[from]][d];
      if ((ray & enemy_) == 0 && !needQuiet()) continue;
      const std::uint64_t blockers = ray & occupied_;
      int blocker = -1;
      if (blockers != 0) {
        blocker = square_bits::towardLowerBits(d) ? 63 - std::countl_zero(blockers)
                                                  : std::countr_zero(blockers);
        if ((enemy_ >> blocker) & 1u)
          candidate(from, square_bits::cellOfBit(blocker), kOrdinaryMove);
      }
      if (!needQuiet()) continue;
      const board_cells::Ray& r = kTables.lines[from][d];
      if (freeMover) {
        int empty = r.length;
        if (blocker >= 0) {
          empty = 0;
          while (r.cells[empty] != square_bits::cellOfBit(blocker)) ++empty;
        }
        if (empty > 0) {
          if (quietLegal_ == 0) onlyQuiet_ = record(from, r.cells[0], kOrdinaryMove, 0);
          quietLegal_ += empty;
        }
        continue;
      }
      for (int s = 0; s < r.length && cells_[r.cells[s]] == 0; ++s) {
        quiet(from, r.cells[s], kOrdinaryMove);
      }
    }
  }

  void kingCaptures(int from) {
    const board_cells::Jumps& t = kTables.king[from];
    for (int i = 0; i < t.count; ++i) {
      const int cell = t.cells[i];
      if (cells_[cell] * C::sign < 0) candidate(from, cell, kOrdinaryMove);
    }
  }

  void kingQuietMoves(int from) {
    const board_cells::Jumps& t = kTables.king[from];
    for (int i = 0; i < t.count && needQuiet(); ++i) {
      const int cell = t.cells[i];
      if (cells_[cell] == 0) quiet(from, cell, kOrdinaryMove);
    }
    if (needQuiet()) castling(kTables.x[from], kTables.y[from]);
  }

  void jumps(int from, const board_cells::Jumps& t) {
    for (int i = 0; i < t.count; ++i) {
      const int cell = t.cells[i];
      const int c = cells_[cell] * C::sign;
      if (c == 0) {
        quiet(from, cell, kOrdinaryMove);
      } else if (c < 0) {
        candidate(from, cell, kOrdinaryMove);
      }
    }
  }

  void pieceMoves(int fromX, int fromY) {
    const int from = fromY * 10 + fromX;
    const int type = cells_[from] * C::sign;
    switch (type) {
      case kKnight:
        jumps(from, kTables.knight[from]);
        return;
      case kBishop:
        slide(from, 0, 3);
        return;
      case kRook:
        slide(from, 4, 7);
        return;
      case kQueen:
        slide(from, 0, 7);
        return;
      case kKing:
        if (Full) {
          jumps(from, kTables.king[from]);
          castling(fromX, fromY);
        } else {
          // Every king move needs a trial: its quiet moves are counted only
          // if the other pieces leave fewer than two legal moves.
          kingCaptures(from);
          deferredKing_ = from;
        }
        return;
      case kPawn:
        pawnMoves(fromX, fromY);
        return;
      default:
        return;
    }
  }

  bool castlingPathSafe(int x1, int x2, int x3) {
    const Board& b = pos_.board;
    return !squareAttacked(b, Side, x1, C::homeRow) && !squareAttacked(b, Side, x2, C::homeRow) &&
           !squareAttacked(b, Side, x3, C::homeRow);
  }

  void castling(int fromX, int fromY) {
    const Board& b = pos_.board;
    const int home = C::homeRow;
    if (fromX != 5 || fromY != home) return;
    const int rook = C::sign * kRook;
    if (b.stateCell(C::kingSideCell) == 1 && b(6, home) == 0 && b(7, home) == 0 &&
        b(8, home) == rook && castlingPathSafe(5, 6, 7)) {
      castle(5, home, 7, kKingSideCastle);
    }
    if (b.stateCell(C::queenSideCell) == 1 && b(4, home) == 0 && b(3, home) == 0 &&
        b(2, home) == 0 && b(1, home) == rook && castlingPathSafe(5, 4, 3)) {
      castle(5, home, 3, kQueenSideCastle);
    }
  }

  // The castling king's move is tried like any king move.
  void castle(int fromX, int home, int toX, int code) {
    if (!needQuiet()) return;
    const MoveRecord r = record(home * 10 + fromX, home * 10 + toX, code, 0);
    if (!trialLegal(pos_, Side, r.move())) return;
    if (quietLegal_ == 0) onlyQuiet_ = r;
    ++quietLegal_;
    if (Full) append(r);
  }

  void pawnMoves(int fromX, int fromY) {
    const Board& b = pos_.board;
    const int f = C::forward;
    if (!board_cells::onBoard(fromX, fromY + f)) return;
    const int from = fromY * 10 + fromX;
    const int ahead = from + 10 * f;
    if (fromY == C::doubleFrom && cells_[ahead + 10 * f] == 0 && cells_[ahead] == 0) {
      quiet(from, ahead + 10 * f, kOrdinaryMove);
    }
    if (fromY == C::passantRow) {
      const int lastToX = b.stateCell(state::lastToX);
      const int lastToY = b.stateCell(state::lastToY);
      const int lastFromY = b.stateCell(state::lastFromY);
      if (lastToY == C::passantRow && lastFromY == C::enemyDoubleFrom &&
          board_cells::onBoard(lastToX, lastToY) && b(lastToX, lastToY) == -C::sign * kPawn) {
        if (fromX - 1 == lastToX) candidate(from, ahead - 1, kEnPassant);
        if (fromX + 1 == lastToX) candidate(from, ahead + 1, kEnPassant);
      }
    }
    if (cells_[ahead] == 0) pawnTarget(from, ahead, false);
    if (fromX - 1 > 0 && cells_[ahead - 1] * C::sign < 0) pawnTarget(from, ahead - 1, true);
    if (fromX + 1 < 9 && cells_[ahead + 1] * C::sign < 0) pawnTarget(from, ahead + 1, true);
  }

  // The legality trial tests the square of the king-square variables. When
  // it holds the side's king and is not attacked, a piece other than the king
  // can only expose it by leaving a line between it and an enemy slider:
  // those pieces are pinned and tried, the others need no trial. In check,
  // a move of another piece must land on one of the squares that answer it.
  void lookFromTheKing() {
    const int kx = C::kingX(pos_);
    const int ky = C::kingY(pos_);
    if (!board_cells::onBoard(kx, ky) || cells_[ky * 10 + kx] != C::sign * kKing) {
      needsTrial_ = true;
      return;
    }
    kingTested_ = true;
    kingCell_ = ky * 10 + kx;
    safety_ = detail::kingSafety<Side>(cells_, kx, ky);
    kingInCheck_ = safety_.inCheck;
    inCheck_ = safety_.inCheck;
    needsTrial_ = safety_.inCheck;
  }

  bool pinned(int cell) const { return (safety_.pinned & board_cells::bitOf(cell)) != 0; }
  bool evasion(int cell) const { return (safety_.evasions & board_cells::bitOf(cell)) != 0; }

  Position& pos_;
  std::int16_t* cells_;
  std::uint64_t occupied_ = 0;
  std::uint64_t enemy_ = 0;
  std::uint64_t own_ = 0;
  detail::KingSafety safety_;
  bool inCheck_ = false;
  int deferredKing_ = -1;

 public:
  // The attack test of the side's king (when the king-square variables point
  // at the side's king; else false, and the caller tests it).
  bool kingInCheck_ = false;
  bool kingTested_ = false;
  MoveList& out_;
  bool needsTrial_ = true;
  int kingCell_ = -1;
  int candidateLegal_ = 0;
  int quietLegal_ = 0;
  MoveRecord onlyQuiet_;
};

template <int Side, bool Full>
int collect(Position& pos, MoveList& out, const Occupancy& occ, bool* kingInCheck) {
  out.count = 0;
  Collector<Side, Full> collector(pos, out, occ);
  const int legal = collector.scan();
  if (kingInCheck != nullptr) {
    *kingInCheck = collector.kingTested_ ? collector.kingInCheck_ : kingAttacked(pos, Side);
  }
  return legal;
}

}  // namespace

void generateHorizonCandidates(Position& pos, int side, HorizonCandidates& out) {
  const Occupancy occupancy = occupancyOf(pos.board);
  MoveList moves;
  out.legalCount = side == kWhite ? collect<kWhite, false>(pos, moves, occupancy, &out.inCheck)
                                  : collect<kBlack, false>(pos, moves, occupancy, &out.inCheck);
  out.count = moves.count;
  for (int i = 1; i <= moves.count; ++i) {
    const MoveRecord& r = moves[i];
    out.list[static_cast<unsigned>(i - 1)] = HorizonCandidate{
        static_cast<std::uint8_t>(square_bits::bitOf(r.fromX, r.fromY)),
        static_cast<std::uint8_t>(square_bits::bitOf(r.toX, r.toY)),
        static_cast<std::int8_t>(pos.board(r.fromX, r.fromY)), static_cast<std::int8_t>(r.captured),
        static_cast<std::int8_t>(r.specialCode)};
  }
}

// With fewer than two legal moves, or two that need castling to be found,
// the full list is made and the candidates picked from it.
void generateHorizonCandidates(SearchNode& node, int side, HorizonCandidates& out) {
  if (quickHorizonCandidates(node, side, out)) return;
  MoveList& moves = out.legalMoves;
  if (!listLegalMoves(node, side, moves, out.inCheck)) {
    generateHorizonCandidates(node.pos, side, out);
    return;
  }
  out.legalCount = moves.count < 2 ? moves.count : 2;
  out.count = 0;
  for (int i = 1; i <= moves.count; ++i) {
    const MoveRecord& r = moves[i];
    const bool captures = side == kWhite ? r.captured < 0 : r.captured > 0;
    if (!captures && moves.count != 1 && r.specialCode != kPromoteQueen) continue;
    out.list[static_cast<unsigned>(out.count++)] = HorizonCandidate{
        static_cast<std::uint8_t>(square_bits::bitOf(r.fromX, r.fromY)),
        static_cast<std::uint8_t>(square_bits::bitOf(r.toX, r.toY)),
        static_cast<std::int8_t>(node.pos.board(r.fromX, r.fromY)),
        static_cast<std::int8_t>(r.captured), static_cast<std::int8_t>(r.specialCode)};
  }
}

void generateLegalMoves(Position& pos, int side, MoveList& moves) {
  const Occupancy occ = occupancyOf(pos.board);
  if (side == kWhite) {
    collect<kWhite, true>(pos, moves, occ, nullptr);
  } else {
    collect<kBlack, true>(pos, moves, occ, nullptr);
  }
}

}  // namespace qv
