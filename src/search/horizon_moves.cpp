#include "search/horizon_moves.h"

#include <array>
#include <cstring>

#include "search/fast_attacks.h"
#include "search/square_tables.h"

namespace qv {

namespace {

using squares::kTables;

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
template <int Side>
class Collector {
 public:
  Collector(Position& pos, HorizonCandidates& out, int inCheck)
      : pos_(pos), cells_(pos.board.cells.data()), out_(out) {
    findPins(inCheck);
  }

  void scan() {
    if (Side == kWhite) {
      for (int y = 1; y <= 8; ++y) {
        if (rowEmpty(y)) continue;
        for (int x = 1; x <= 8; ++x) {
          if (cells_[y * 10 + x] > 0) pieceMoves(x, y);
        }
      }
    } else {
      for (int y = 8; y >= 1; --y) {
        if (rowEmpty(y)) continue;
        for (int x = 8; x >= 1; --x) {
          if (cells_[y * 10 + x] < 0) pieceMoves(x, y);
        }
      }
    }
    const int legal = candidateLegal_ + quietLegal_;
    out_.legalCount = legal > 2 ? 2 : legal;
    if (legal == 1 && quietLegal_ == 1) {
      out_.moves.count = 1;
      out_.moves[1] = onlyQuiet_;
    }
  }

 private:
  using C = Colour<Side>;

  bool needQuiet() const { return candidateLegal_ + quietLegal_ < 2; }

  bool rowEmpty(int y) const {
    std::uint64_t left = 0;
    std::uint64_t right = 0;
    std::memcpy(&left, cells_ + y * 10 + 1, sizeof left);
    std::memcpy(&right, cells_ + y * 10 + 5, sizeof right);
    return (left | right) == 0;
  }

  static MoveRecord record(int fromX, int fromY, int toX, int toY, int code, int captured) {
    return MoveRecord{static_cast<std::int16_t>(fromX),    static_cast<std::int16_t>(fromY),
                      static_cast<std::int16_t>(toX),      static_cast<std::int16_t>(toY),
                      static_cast<std::int16_t>(captured), static_cast<std::int16_t>(code)};
  }

  // Legal without a trial when the king is not in check, the mover is neither
  // the king nor pinned, and the move is not en passant.
  bool legal(const MoveRecord& r) {
    const int from = r.fromY * 10 + r.fromX;
    if (!needsTrial_ && r.specialCode != kEnPassant && !pinned_[from] && from != kingCell_) {
      return true;
    }
    return trialLegal(pos_, Side, r.move());
  }

  void candidate(int fromX, int fromY, int toX, int toY, int code) {
    const int captured = code == kEnPassant ? -C::sign * kPawn : cells_[toY * 10 + toX];
    const MoveRecord r = record(fromX, fromY, toX, toY, code, captured);
    if (!legal(r)) return;
    ++candidateLegal_;
    MoveList& list = out_.moves;
    if (list.count < MoveList::kCapacity) list[++list.count] = r;
  }

  void quiet(int fromX, int fromY, int toX, int toY, int code) {
    if (!needQuiet()) return;
    const MoveRecord r = record(fromX, fromY, toX, toY, code, 0);
    if (!legal(r)) return;
    if (quietLegal_ == 0) onlyQuiet_ = r;
    ++quietLegal_;
  }

  void pawnTarget(int fromX, int fromY, int toX, int toY, bool captures) {
    if (toY == C::promotionRow) {
      for (int code = kPromoteQueen; code >= kPromoteKnight; --code) {
        if (captures || code == kPromoteQueen) {
          candidate(fromX, fromY, toX, toY, code);
        } else {
          quiet(fromX, fromY, toX, toY, code);
        }
      }
    } else if (captures) {
      candidate(fromX, fromY, toX, toY, kOrdinaryMove);
    } else {
      quiet(fromX, fromY, toX, toY, kOrdinaryMove);
    }
  }

  void target(int fromX, int fromY, int cell) {
    const int c = cells_[cell] * C::sign;
    if (c == 0) {
      quiet(fromX, fromY, squares::xOf(cell), squares::yOf(cell), kOrdinaryMove);
    } else if (c < 0) {
      candidate(fromX, fromY, squares::xOf(cell), squares::yOf(cell), kOrdinaryMove);
    }
  }

  void slide(int fromX, int fromY, int firstDirection, int lastDirection) {
    const auto& rays = kTables.rays[fromY * 10 + fromX];
    for (int d = firstDirection; d <= lastDirection; ++d) {
      const squares::Ray& r = rays[d];
      for (int s = 0; s < r.length; ++s) {
        const int cell = r.cells[s];
        const int c = cells_[cell] * C::sign;
        if (c == 0) {
          quiet(fromX, fromY, squares::xOf(cell), squares::yOf(cell), kOrdinaryMove);
          continue;
        }
        if (c < 0) candidate(fromX, fromY, squares::xOf(cell), squares::yOf(cell), kOrdinaryMove);
        break;
      }
    }
  }

  void jumps(int fromX, int fromY, const squares::Targets& t) {
    for (int i = 0; i < t.count; ++i) target(fromX, fromY, t.cells[i]);
  }

  void pieceMoves(int fromX, int fromY) {
    const int from = fromY * 10 + fromX;
    switch (cells_[from] * C::sign) {
      case kKnight:
        jumps(fromX, fromY, kTables.knight[from]);
        return;
      case kBishop:
        slide(fromX, fromY, 0, 3);
        return;
      case kRook:
        slide(fromX, fromY, 4, 7);
        return;
      case kQueen:
        slide(fromX, fromY, 0, 7);
        return;
      case kKing:
        jumps(fromX, fromY, kTables.king[from]);
        if (needQuiet()) castling(fromX, fromY);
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
    return !squareAttackedFor(b, Side, x1, C::homeRow) &&
           !squareAttackedFor(b, Side, x2, C::homeRow) &&
           !squareAttackedFor(b, Side, x3, C::homeRow);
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
    const MoveRecord r = record(fromX, home, toX, home, code, 0);
    if (!trialLegal(pos_, Side, r.move())) return;
    if (quietLegal_ == 0) onlyQuiet_ = r;
    ++quietLegal_;
  }

  void pawnMoves(int fromX, int fromY) {
    const Board& b = pos_.board;
    const int f = C::forward;
    if (!squares::onBoard(fromX, fromY + f)) return;
    if (fromY == C::doubleFrom && b(fromX, fromY + 2 * f) == 0 && b(fromX, fromY + f) == 0) {
      quiet(fromX, fromY, fromX, fromY + 2 * f, kOrdinaryMove);
    }
    const int lastToX = b.stateCell(state::lastToX);
    const int lastToY = b.stateCell(state::lastToY);
    const int lastFromY = b.stateCell(state::lastFromY);
    if (fromY == C::passantRow && lastToY == C::passantRow && lastFromY == C::enemyDoubleFrom &&
        squares::onBoard(lastToX, lastToY) && b(lastToX, lastToY) == -C::sign * kPawn) {
      if (fromX - 1 == lastToX) candidate(fromX, fromY, fromX - 1, fromY + f, kEnPassant);
      if (fromX + 1 == lastToX) candidate(fromX, fromY, fromX + 1, fromY + f, kEnPassant);
    }
    if (b(fromX, fromY + f) == 0) pawnTarget(fromX, fromY, fromX, fromY + f, false);
    if (fromX - 1 > 0 && b(fromX - 1, fromY + f) * C::sign < 0) {
      pawnTarget(fromX, fromY, fromX - 1, fromY + f, true);
    }
    if (fromX + 1 < 9 && b(fromX + 1, fromY + f) * C::sign < 0) {
      pawnTarget(fromX, fromY, fromX + 1, fromY + f, true);
    }
  }

  // The legality trial tests the square of the king-square variables. When
  // it holds the side's king and is not attacked, a piece other than the king
  // can only expose it by leaving a line between it and an enemy slider:
  // those pieces are pinned and tried, the others need no trial.
  void findPins(int inCheck) {
    const int kx = C::kingX(pos_);
    const int ky = C::kingY(pos_);
    if (!squares::onBoard(kx, ky) || cells_[ky * 10 + kx] != C::sign * kKing) {
      needsTrial_ = true;
      return;
    }
    kingCell_ = ky * 10 + kx;
    const bool attacked = inCheck >= 0 ? inCheck == 1 : squareAttackedFor(pos_.board, Side, kx, ky);
    if (attacked) {
      needsTrial_ = true;
      return;
    }
    needsTrial_ = false;
    for (int d = 0; d < 8; ++d) {
      const squares::Ray& r = kTables.rays[kingCell_][d];
      int own = -1;
      for (int s = 0; s < r.length; ++s) {
        const int c = cells_[r.cells[s]] * C::sign;
        if (c == 0) continue;
        if (c > 0) {
          if (own >= 0) break;  // a second piece of the side: no pin here
          own = r.cells[s];
          continue;
        }
        if (own >= 0 && (c == -kQueen || (d < 4 ? c == -kBishop : c == -kRook))) {
          pinned_[own] = true;
        }
        break;
      }
    }
  }

  Position& pos_;
  std::int16_t* cells_;
  HorizonCandidates& out_;
  std::array<bool, 100> pinned_{};
  bool needsTrial_ = true;
  int kingCell_ = -1;
  int candidateLegal_ = 0;
  int quietLegal_ = 0;
  MoveRecord onlyQuiet_;
};

template <int Side>
void collect(Position& pos, HorizonCandidates& out, int inCheck) {
  out.moves.count = 0;
  Collector<Side> collector(pos, out, inCheck);
  collector.scan();
}

}  // namespace

void generateHorizonCandidates(Position& pos, int side, HorizonCandidates& out, int inCheck) {
  if (side == kWhite) {
    collect<kWhite>(pos, out, inCheck);
  } else {
    collect<kBlack>(pos, out, inCheck);
  }
}

}  // namespace qv
