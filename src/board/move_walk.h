// The walk over the pieces that makes every move list: the full legal list
// in the fixed record order, the horizon search's candidates and the count
// of legal moves (Collect). movegen.cpp makes the lists and counts with it,
// horizon_candidates.cpp the candidates: apart, each unit's inlining is its
// own.
//
// The records and their order are those of the literal
// method (every candidate made on the board and the king square tested);
// only how legality is settled differs. Before the scan, one look from the
// mover's king square finds whether it is attacked, the squares that answer
// the attack and the pinned pieces (king_safety.h), and a move of any other
// piece that is not en passant is then accepted or refused without a trial.
// King moves, castling and en passant are still tried, with the fast attack
// test. Boards outside that reasoning (king squares not pointing at the
// mover's king, a second king of the mover's colour) are generated the
// literal way, trial by trial, side effects on the king squares included.
// Neither way records a move onto the enemy king unless asked to
// (KingCaptures).
#pragma once

#include <array>
#include <bit>
#include <cstring>
#include <type_traits>

#include "board/attacks.h"
#include "board/board.h"
#include "board/cell_sets.h"
#include "board/geometry.h"
#include "board/horizon_candidates.h"
#include "board/king_safety.h"
#include "board/movegen.h"
#include "board/piece_sets.h"
#include "board/square_attacks.h"

namespace qv::move_walk {

using board_cells::cellOf;
using board_cells::onBoard;
using board_cells::xOf;
using board_cells::yOf;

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
  static bool attacked(Position& pos) { return isWhiteKingAttacked(pos); }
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
  static bool attacked(Position& pos) { return isBlackKingAttacked(pos); }
  static std::int16_t& kingX(Position& pos) { return pos.blackKingX; }
  static std::int16_t& kingY(Position& pos) { return pos.blackKingY; }
  static std::int16_t& flag(Position& pos) { return pos.blackKingAttacked; }
};

// The legality trial: the piece move made on the board (en passant taking its
// pawn, the king squares following a king), the mover's king tested, and
// everything put back.
template <int Side>
bool tryMove(Position& pos, const Move& m) {
  using C = Colour<Side>;
  Board& b = pos.board;
  const std::int16_t saved = b(m.toX, m.toY);
  b(m.toX, m.toY) = b(m.fromX, m.fromY);
  b(m.fromX, m.fromY) = 0;
  const int victimY = m.toY - C::forward;  // the pawn taken en passant stands behind the target
  if (m.specialCode == kEnPassant) b(m.toX, victimY) = 0;
  if (b(m.toX, m.toY) == C::sign * kKing) {
    C::kingX(pos) = m.toX;
    C::kingY(pos) = m.toY;
  }
  const bool illegal = C::attacked(pos);
  b(m.fromX, m.fromY) = b(m.toX, m.toY);
  b(m.toX, m.toY) = saved;
  if (m.specialCode == kEnPassant) b(m.toX, victimY) = static_cast<std::int16_t>(-C::sign * kPawn);
  if (b(m.fromX, m.fromY) == C::sign * kKing) {
    C::kingX(pos) = m.fromX;
    C::kingY(pos) = m.fromY;
  }
  return !illegal;
}

// tryMove's answer with the king squares and the flag left alone.
template <int Side>
bool quietTrial(Position& pos, const Move& m) {
  using C = Colour<Side>;
  int kx = C::kingX(pos);
  int ky = C::kingY(pos);
  if (!onBoard(kx, ky)) return tryMove<Side>(pos, m);
  std::int16_t* c = pos.board.cells.data();
  const int from = cellOf(m.fromX, m.fromY);
  const int to = cellOf(m.toX, m.toY);
  const int victim = cellOf(m.toX, m.toY - C::forward);  // behind the target
  const std::int16_t saved = c[to];
  const std::int16_t moving = c[from];
  c[to] = moving;
  c[from] = 0;
  if (m.specialCode == kEnPassant) c[victim] = 0;
  if (moving == C::sign * kKing) {
    kx = m.toX;
    ky = m.toY;
  }
  const bool attacked = detail::squareAttacked<Side>(c, kx, ky);
  c[from] = moving;
  c[to] = saved;
  if (m.specialCode == kEnPassant) c[victim] = static_cast<std::int16_t>(-C::sign * kPawn);
  return !attacked;
}

inline constexpr std::uint64_t kAllSquares = ~std::uint64_t{0};

// What a generation collects: the legal list in record order (a MoveList);
// the horizon search's candidates, which are the captures (en passant
// included) and queen promotions of that list in its order, with the code of
// each moving piece (HorizonCandidates); or only the number of legal moves.
enum class Collect { kList, kHorizon, kCount };

// One generation. With Literal every candidate move goes through the trial.
// Otherwise the king squares point at the mover's only king, and a move of
// another piece that is not en passant is settled by the look from the king
// square (king_safety.h); king moves, castling and en passant are tried.
// With kHorizon only the captures are recorded, and of a pawn's step the
// queen promotion; castling is never a candidate. The walk then visits only
// the pieces that may have a candidate (piecesWithCandidates), knights,
// bishops, rooks and queens take what their reach holds, and the legal moves
// are counted up to two as the counting mode counts them. With kCount no
// record is written: the moves of knights, bishops, rooks and queens are
// counted from their target sets at once.
template <int Side, bool Literal, Collect Mode = Collect::kList>
class Generator {
 public:
  using C = Colour<Side>;
  using Output = std::conditional_t<Mode == Collect::kHorizon, HorizonCandidates, MoveList>;

  // `out` is null with kCount. Unless Literal, `kingCell` is the cell of the
  // mover's king, which the king squares name.
  // `sets`, when given, are the pieces of pos.board with the mover's only
  // king on kingCell.
  Generator(Position& pos, Output* out, int kingCell,
            KingCaptures kingCaptures = KingCaptures::kRefused, const PieceSets* sets = nullptr)
      : pos_(pos),
        out_(out),
        c_(pos.board.cells.data()),
        kingCell_(kingCell),
        kingCaptures_(kingCaptures) {
    static_assert(Mode == Collect::kList || !Literal);
    if constexpr (!Literal) {
      // Without sets kept beside the board, the ones the look and the attack
      // tests read are read off the cells. (The horizon mode is always given
      // sets.)
      if constexpr (Mode != Collect::kHorizon) {
        if (sets == nullptr) {
          cellSets_ = attackSetsOf<Side>(c_);
          sets = &cellSets_;
        }
      }
      sets_ = sets;
      own_ = sets->of[Side][0];
      enemy_ = sets->of[1 - Side][0];
      occupied_ = own_ | enemy_;
      safety_ = detail::lookFrom<Side>(*sets, board_cells::bitOfCell(kingCell), own_, occupied_);
    }
  }

  // A count on the position, look from the king and sets of `other`, which
  // must be left as they are while this one runs.
  template <Collect Other>
  explicit Generator(const Generator<Side, false, Other>& other)
      : pos_(other.pos_),
        out_(nullptr),
        c_(other.c_),
        safety_(other.safety_),
        kingCell_(other.kingCell_),
        kingCaptures_(other.kingCaptures_),
        sets_(other.sets_),
        own_(other.own_),
        enemy_(other.enemy_),
        occupied_(other.occupied_) {
    static_assert(Mode == Collect::kCount);
    // Sets read off the cells go with the copy.
    if constexpr (Other != Collect::kHorizon) {
      if (other.sets_ == &other.cellSets_) {
        cellSets_ = other.cellSets_;
        sets_ = &cellSets_;
      }
    }
  }

  // Appends the moves of every piece in scan order (white from a8 along each
  // rank to h1, black from h1 back to a8). False when the fast generation
  // meets a board outside its reasoning (a second own king).
  // Counting counts squares of sets for most pieces.
  QV_WITH_POPCOUNT bool run() {
    std::uint64_t pieces = Literal ? pieceMask<Side>(c_) : own_;
    if constexpr (Mode == Collect::kCount) {
      // Out of check, the pawns that are not pinned and cannot take en
      // passant are counted together.
      if (!safety_.inCheck) {
        const std::uint64_t free = codeMask(c_, C::sign * kPawn) & ~safety_.pinned &
                                   ~square_bits::rowSet(C::passantRow) &
                                   ~square_bits::rowSet(C::promotionRow);
        count_ += countedPawnMoves(free);
        pieces &= ~free;
      }
    } else if constexpr (Mode == Collect::kHorizon) {
      // The walk visits only the pieces that may have a candidate; the moves
      // of the pawns that are not pinned and cannot take en passant may be
      // counted together afterwards (countUpToTwo).
      freePawns_ = sets_->of[Side][kPawn] & ~safety_.pinned & ~square_bits::rowSet(C::passantRow) &
                   ~square_bits::rowSet(C::promotionRow);
      pieces = piecesWithCandidates();
    }
    bool done = true;
    while (pieces != 0 && done) {
      int bit;
      if constexpr (Side == kWhite) {
        bit = std::countr_zero(pieces);
        pieces &= pieces - 1;
      } else {
        bit = 63 - std::countl_zero(pieces);
        pieces &= ~(std::uint64_t{1} << bit);
      }
      done = pieceMoves(square_bits::cellOfBit(bit));
    }
    if constexpr (Mode == Collect::kHorizon) {
      if (count_ < 2) countUpToTwo();
    }
    if constexpr (Mode == Collect::kList) out_->count = static_cast<std::int16_t>(moveCount());
    if constexpr (Mode == Collect::kHorizon) out_->count = moveCount();
    return done;
  }

  int moveCount() const { return count_ < MoveList::kCapacity ? count_ : MoveList::kCapacity; }

  // Whether the look from the king found it attacked.
  bool inCheck() const { return safety_.inCheck; }

  // With kHorizon: whether two legal moves or more were found, among the
  // candidates or, with fewer of those, among the moves counted
  // (countUpToTwo).
  bool twoLegalMovesSeen() const { return count_ >= 2 || counted_ >= 2; }

  // The number of legal moves, counted from this generation's look.
  int legalMoves() const {
    Generator<Side, false, Collect::kCount> counter(*this);
    counter.run();
    return counter.moveCount();
  }

 private:
  void record(int from, int to, int code) {
    const std::int16_t target = c_[static_cast<unsigned>(to)];
    // Taking the king is never a move. No legal position offers it; an
    // imported one with the side not to move in check would, and the board
    // would lose its king.
    if ((target == -C::sign * kKing && kingCaptures_ == KingCaptures::kRefused) ||
        count_ >= MoveList::kCapacity) {
      return;
    }
    ++count_;
    if constexpr (Mode == Collect::kCount) return;
    const std::int16_t captured =
        code == kEnPassant ? static_cast<std::int16_t>(-C::sign * kPawn) : target;
    if constexpr (Mode == Collect::kHorizon) {
      out_->list[static_cast<unsigned>(count_ - 1)] = HorizonCandidate{
          static_cast<std::uint8_t>(board_cells::bitOfCell(from)),
          static_cast<std::uint8_t>(board_cells::bitOfCell(to)), static_cast<std::int8_t>(c_[from]),
          static_cast<std::int8_t>(captured), static_cast<std::int8_t>(code)};
    } else if constexpr (std::endian::native == std::endian::little) {
      MoveRecord& r = (*out_)[count_];
      // fromX, fromY, toX, toY, captured, specialCode in three 32-bit words.
      const std::uint32_t words[3] = {
          board_cells::kTables.xy[static_cast<unsigned>(from)],
          board_cells::kTables.xy[static_cast<unsigned>(to)],
          static_cast<std::uint16_t>(captured) | static_cast<std::uint32_t>(code) << 16};
      static_assert(sizeof(MoveRecord) == sizeof(words));
      std::memcpy(&r, words, sizeof(words));
    } else {
      (*out_)[count_] = MoveRecord{xOf(from), yOf(from), xOf(to),
                                   yOf(to),   captured,  static_cast<std::int16_t>(code)};
    }
  }

  void tried(int from, int to, int code) {
    const Move m{xOf(from), yOf(from), xOf(to), yOf(to), static_cast<std::int16_t>(code)};
    if (tryMove<Side>(pos_, m)) record(from, to, code);
  }

  // A move of a piece other than the king, not en passant. `targets` are the
  // squares the look from the king allows this piece; Free when that is all.
  template <bool Free>
  void plain(int from, int to, int code, std::uint64_t targets) {
    if constexpr (Literal) {
      tried(from, to, code);
    } else if constexpr (Free) {
      record(from, to, code);
    } else {
      if (targets & board_cells::setOfCell(to)) record(from, to, code);
    }
  }

  template <bool Free>
  void pawnTo(int from, int to, std::uint64_t targets) {
    if (yOf(to) == C::promotionRow) {
      for (int code = kPromoteQueen; code >= kPromoteKnight; --code) {
        plain<Free>(from, to, code, targets);
      }
    } else {
      plain<Free>(from, to, kOrdinaryMove, targets);
    }
  }

  template <bool Free>
  void slide(int from, int firstDirection, int endDirection, std::uint64_t targets) {
    if constexpr (!Literal) {
      // The squares reached from the occupied ones, each ray from the
      // nearest out.
      const int bit = board_cells::bitOfCell(from);
      std::uint64_t reach = 0;
      if (firstDirection == board_cells::kFirstDiagonal) {
        reach |= square_bits::diagonalReach(bit, occupied_);
      }
      if (endDirection == board_cells::kFirstOrthogonal + 4) {
        reach |= square_bits::orthogonalReach(bit, occupied_);
      }
      reach &= ~own_;
      if constexpr (!Free) reach &= targets;
      recordAlongRays(from, bit, reach, firstDirection);
      return;
    }
    const auto& lines = board_cells::kTables.lines[static_cast<unsigned>(from)];
    for (int d = firstDirection; d < endDirection; ++d) {
      const board_cells::Ray& ray = lines[static_cast<unsigned>(d)];
      for (int s = 0; s < ray.length; ++s) {
        const int to = ray.cells[static_cast<unsigned>(s)];
        const int p = c_[to] * C::sign;  // positive: own piece
        if (p < 1) plain<Free>(from, to, kOrdinaryMove, targets);
        if (p != 0) break;
      }
    }
  }

  // The moves of a slider on `from` (`bit`) onto the squares of `reach`,
  // which lie on its rays from `firstDirection` on: ray by ray in direction
  // order, each from the nearest square out.
  void recordAlongRays(int from, int bit, std::uint64_t reach, int firstDirection) {
    for (int d = firstDirection; d < 8 && reach != 0; ++d) {
      std::uint64_t onRay = reach & square_bits::kTables.ray[bit][d];
      reach &= ~onRay;
      while (onRay != 0) {
        const int to = square_bits::nearest(onRay, d);
        onRay &= ~square_bits::setOf(to);
        record(from, square_bits::cellOfBit(to), kOrdinaryMove);
      }
    }
  }

  template <bool Free>
  void knightMoves(int from, std::uint64_t targets) {
    const board_cells::Jumps& jumps = board_cells::kTables.knight[static_cast<unsigned>(from)];
    for (int i = 0; i < jumps.count; ++i) {
      const int to = jumps.cells[static_cast<unsigned>(i)];
      if (c_[to] * C::sign < 1) plain<Free>(from, to, kOrdinaryMove, targets);
    }
  }

  template <bool Free>
  void pawnMoves(int from, std::uint64_t targets) {
    constexpr int f = C::forward;
    const int fromX = xOf(from);
    const int fromY = yOf(from);
    // A pawn on its last rank (only an imported position can hold one) has no
    // move: its step would leave the board.
    if (!onBoard(fromX, fromY + f)) return;
    const int ahead = from + 10 * f;
    if (Mode != Collect::kHorizon && fromY == C::doubleFrom && c_[ahead + 10 * f] == 0 &&
        c_[ahead] == 0) {
      plain<Free>(from, ahead + 10 * f, kOrdinaryMove, targets);
    }
    if (fromY == C::passantRow) {
      const Board& b = pos_.board;
      const int lastToX = b.stateCell(state::lastToX);
      const int lastToY = b.stateCell(state::lastToY);
      const int lastFromY = b.stateCell(state::lastFromY);
      if (lastToY == C::passantRow && lastFromY == C::enemyDoubleFrom &&
          onBoard(lastToX, lastToY) && b(lastToX, lastToY) == -C::sign * kPawn) {
        if (fromX - 1 == lastToX) tried(from, ahead - 1, kEnPassant);
        if (fromX + 1 == lastToX) tried(from, ahead + 1, kEnPassant);
      }
    }
    if (c_[ahead] == 0) {
      if constexpr (Mode == Collect::kHorizon) {
        // Of a step, the horizon keeps only the queen promotion.
        if (yOf(ahead) == C::promotionRow) plain<Free>(from, ahead, kPromoteQueen, targets);
      } else {
        pawnTo<Free>(from, ahead, targets);
      }
    }
    if (fromX - 1 > 0 && c_[ahead - 1] * C::sign < 0) pawnTo<Free>(from, ahead - 1, targets);
    if (fromX + 1 < 9 && c_[ahead + 1] * C::sign < 0) pawnTo<Free>(from, ahead + 1, targets);
  }

  void kingStep(int from, int to) {
    if constexpr (Literal) {
      tried(from, to, kOrdinaryMove);
    } else if (kingStepSafe(from, to)) {
      record(from, to, kOrdinaryMove);
    }
  }

  // Unless Literal: whether the king on `from` may step to `to`, tested with
  // the king lifted from its source (the attack test never reads the square
  // it tests).
  bool kingStepSafe(int from, int to) const {
    const std::uint64_t without = occupied_ & ~board_cells::setOfCell(from);
    return !detail::attackedOn<Side>(*sets_, without, board_cells::bitOfCell(to));
  }

  // Whether the squares a castling king stands on, crosses and reaches, x1 to
  // x3 on the home row, are free of attack, tested with the king on e1 / e8.
  bool castlingPathSafe(int x1, int x2, int x3) {
    if constexpr (Literal) {
      bool unsafe = false;
      for (int x : {x1, x2, x3}) {
        C::kingX(pos_) = static_cast<std::int16_t>(x);
        C::kingY(pos_) = static_cast<std::int16_t>(C::homeRow);
        if (C::attacked(pos_)) unsafe = true;
      }
      C::kingX(pos_) = 5;
      C::kingY(pos_) = static_cast<std::int16_t>(C::homeRow);
      return !unsafe;
    } else {
      // x1 is the king's own square, attacked exactly when in check.
      const auto attacked = [this](int x) {
        return detail::attackedOn<Side>(*sets_, occupied_, square_bits::bitOf(x, C::homeRow));
      };
      return !safety_.inCheck && !attacked(x2) && !attacked(x3);
    }
  }

  void kingMoves(int from) {
    if constexpr (Mode == Collect::kHorizon) {
      if ((square_bits::kTables.king[safety_.king] & enemy_) == 0) return;
    }
    // Steps onto empty squares and enemy pieces; of those the horizon keeps
    // the captures.
    constexpr int above = Mode == Collect::kHorizon ? 0 : 1;
    const board_cells::Jumps& jumps = board_cells::kTables.king[static_cast<unsigned>(from)];
    for (int i = 0; i < jumps.count; ++i) {
      const int to = jumps.cells[static_cast<unsigned>(i)];
      if (c_[to] * C::sign < above) kingStep(from, to);
    }
    if constexpr (Mode == Collect::kHorizon) return;
    constexpr int home = C::homeRow;
    if (from != cellOf(5, home)) return;
    const Board& b = pos_.board;
    const int rook = C::sign * kRook;
    if (b.stateCell(C::kingSideCell) == 1 && b(6, home) == 0 && b(7, home) == 0 &&
        b(8, home) == rook && castlingPathSafe(5, 6, 7)) {
      tried(from, cellOf(7, home), kKingSideCastle);
    }
    if (b.stateCell(C::queenSideCell) == 1 && b(4, home) == 0 && b(3, home) == 0 &&
        b(2, home) == 0 && b(1, home) == rook && castlingPathSafe(5, 4, 3)) {
      tried(from, cellOf(3, home), kQueenSideCastle);
    }
    C::flag(pos_) = 0;
  }

  // With kHorizon: the side's pieces of one type, as bits (that mode is
  // always given sets).
  std::uint64_t piecesOf(int type) const { return sets_->of[Side][type]; }

  // The pieces the horizon's walk visits, those that may have a candidate:
  // the pawns that can take, step onto the last row or take en passant, the
  // king with an enemy piece beside it, and the other pieces with an enemy
  // piece in reach (the reach of each kept in reach_).
  [[gnu::always_inline]] std::uint64_t piecesWithCandidates() {
    using square_bits::fileSet;
    using square_bits::rowSet;
    const auto backward = [](std::uint64_t s, int shift) {
      return Side == kWhite ? s << shift : s >> shift;
    };
    const std::uint64_t pawns = piecesOf(kPawn);
    // The en passant row counts after a double step onto it (pawnMoves then
    // tests the rest).
    const Board& b = pos_.board;
    const bool doubleStep = b.stateCell(state::lastToY) == C::passantRow &&
                            b.stateCell(state::lastFromY) == C::enemyDoubleFrom;
    const std::uint64_t rows =
        rowSet(C::promotionRow - C::forward) | (doubleStep ? rowSet(C::passantRow) : 0);
    // Toward the a-file the step is 9 bits for white and 7 for black.
    std::uint64_t sources = (pawns & ~fileSet(1) & backward(enemy_, Side == kWhite ? 9 : 7)) |
                            (pawns & ~fileSet(8) & backward(enemy_, Side == kWhite ? 7 : 9)) |
                            (pawns & rows);
    sources |= piecesTaking<kKnight>() | piecesTaking<kBishop>() | piecesTaking<kRook>() |
               piecesTaking<kQueen>();
    if ((square_bits::kTables.king[safety_.king] & enemy_) != 0) {
      sources |= square_bits::setOf(safety_.king);
    }
    return sources;
  }

  // The moves of the knights, bishops, rooks and queens (from their reach
  // in reach_), of the free pawns and of the king's steps, counted as the
  // counting mode does into counted_, until there are two. (The pinned pawns
  // and those on the en passant row are left to the counting mode.)
  [[gnu::always_inline]] void countUpToTwo() {
    for (std::uint64_t p = reached_; p != 0 && counted_ < 2; p &= p - 1) {
      const int bit = std::countr_zero(p);
      const std::uint64_t targets = (safety_.pinned & square_bits::setOf(bit)) == 0
                                        ? safety_.evasions
                                        : safety_.targetsFor(square_bits::cellOfBit(bit));
      counted_ += std::popcount(reach_[static_cast<unsigned>(bit)] & targets);
    }
    if (counted_ < 2) counted_ += countedPawnMoves(freePawns_);
    const board_cells::Jumps& jumps = board_cells::kTables.king[static_cast<unsigned>(kingCell_)];
    for (int i = 0; i < jumps.count && counted_ < 2; ++i) {
      const int to = jumps.cells[static_cast<unsigned>(i)];
      if (c_[to] * C::sign < 1 && kingStepSafe(kingCell_, to)) ++counted_;
    }
  }

  // The pieces of one type with an enemy piece in reach, their reach kept,
  // for piecesWithCandidates.
  template <int Type>
  [[gnu::always_inline]] std::uint64_t piecesTaking() {
    std::uint64_t taking = 0;
    const std::uint64_t pieces = piecesOf(Type);
    reached_ |= pieces;
    for (std::uint64_t p = pieces; p != 0; p &= p - 1) {
      const int bit = std::countr_zero(p);
      const std::uint64_t to = reachOf(bit, Type) & ~own_;
      reach_[static_cast<unsigned>(bit)] = to;
      taking |= static_cast<std::uint64_t>((to & enemy_) != 0) << bit;
    }
    return taking;
  }

  // The moves of pawns that are free to go wherever their rules and the
  // answers to a check let them: steps, double steps and captures, four for
  // each that promotes. (Always inlined into run(), so that its copy with
  // the population-count instruction counts here too.)
  [[gnu::always_inline]] int countedPawnMoves(std::uint64_t pawns) const {
    using square_bits::fileSet;
    using square_bits::rowSet;
    const auto forward = [](std::uint64_t s, int shift) {
      return Side == kWhite ? s >> shift : s << shift;
    };
    const std::uint64_t empty = ~occupied_;
    const std::uint64_t allowed = safety_.evasions;
    const std::uint64_t last = rowSet(C::promotionRow);
    const std::uint64_t steps = forward(pawns, 8) & empty & allowed;
    const std::uint64_t doubles =
        forward(forward(pawns & rowSet(C::doubleFrom), 8) & empty, 8) & empty & allowed;
    // Toward the a-file the step is 9 bits for white and 7 for black.
    const std::uint64_t towardA =
        forward(pawns & ~fileSet(1), Side == kWhite ? 9 : 7) & enemy_ & allowed;
    const std::uint64_t towardH =
        forward(pawns & ~fileSet(8), Side == kWhite ? 7 : 9) & enemy_ & allowed;
    int n = std::popcount(steps & ~last) + 4 * std::popcount(steps & last) + std::popcount(doubles);
    for (const std::uint64_t captures : {towardA, towardH}) {
      n += std::popcount(captures & ~last) + 4 * std::popcount(captures & last);
      // Taking the king is a move only where the tree lists it.
      if (kingCaptures_ == KingCaptures::kListed) continue;
      for (std::uint64_t taken = captures; taken != 0; taken &= taken - 1) {
        const int square = std::countr_zero(taken);
        if (c_[square_bits::cellOfBit(square)] == -C::sign * kKing) {
          n -= (last >> square) & 1u ? 4 : 1;
        }
      }
    }
    return n;
  }

  // The squares a knight, bishop, rook or queen on `bit` reaches: empty ones
  // and the first piece on each ray, own pieces included; none for a code
  // that is not a piece. (Always inlined, as the counts that call it.)
  [[gnu::always_inline]] std::uint64_t reachOf(int bit, int type) const {
    switch (type) {
      case kKnight:
        return square_bits::kTables.knight[bit];
      case kBishop:
        return square_bits::diagonalReach(bit, occupied_);
      case kRook:
        return square_bits::orthogonalReach(bit, occupied_);
      case kQueen:
        return square_bits::diagonalReach(bit, occupied_) |
               square_bits::orthogonalReach(bit, occupied_);
      default:
        return 0;
    }
  }

  // The horizon's candidates of a knight, bishop, rook or queen on `from`
  // (`bit`): the captures `to`, at most one on each jump or ray, recorded in
  // the order of its jumps or rays.
  [[gnu::always_inline]] void captures(int bit, int type, std::uint64_t to) {
    if (to == 0) return;
    const int mover = C::sign * type;
    if ((to & (to - 1)) == 0) {
      candidate(bit, std::countr_zero(to), mover);
    } else if (type == kKnight) {
      const square_bits::Jumps& jumps = square_bits::kTables.knightJumps[bit];
      for (int i = 0; i < jumps.count; ++i) {
        const int target = jumps.bits[static_cast<unsigned>(i)];
        if (((to >> target) & 1u) != 0) candidate(bit, target, mover);
      }
    } else {
      for (int d = 0; d < 8 && to != 0; ++d) {
        const std::uint64_t onRay = to & square_bits::kTables.ray[bit][d];
        if (onRay == 0) continue;
        to &= ~onRay;
        candidate(bit, square_bits::nearest(onRay, d), mover);
      }
    }
  }

  // A capture of the horizon's by the piece `mover` from `from` to `to`
  // (bits): what record writes, with the squares already bits. (The
  // horizon lists moves onto the king.)
  [[gnu::always_inline]] void candidate(int from, int to, int mover) {
    if (count_ >= MoveList::kCapacity) return;
    out_->list[static_cast<unsigned>(count_++)] = HorizonCandidate{
        static_cast<std::uint8_t>(from), static_cast<std::uint8_t>(to),
        static_cast<std::int8_t>(mover), static_cast<std::int8_t>(c_[square_bits::cellOfBit(to)]),
        static_cast<std::int8_t>(kOrdinaryMove)};
  }

  // The number of moves of a knight, bishop, rook or queen: its reach on
  // the empty squares and enemy pieces that the look from the king allows.
  // (Always inlined into run(), as countedPawnMoves.)
  [[gnu::always_inline]] int countedMoves(int from, int type, std::uint64_t targets) const {
    const int bit = board_cells::bitOfCell(from);
    const std::uint64_t to = reachOf(bit, type) & ~own_ & targets;
    int n = std::popcount(to);
    // Taking the king is a move only where the tree lists it.
    if (kingCaptures_ == KingCaptures::kListed) return n;
    for (std::uint64_t taken = to & enemy_; taken != 0; taken &= taken - 1) {
      const int square = std::countr_zero(taken);
      if (c_[square_bits::cellOfBit(square)] == -C::sign * kKing) --n;
    }
    return n;
  }

  // The moves of the piece on `from`, of a type other than the king.
  template <bool Free>
  void pieceMovesOf(int from, int type, std::uint64_t targets) {
    switch (type) {
      case kPawn:
        pawnMoves<Free>(from, targets);
        break;
      case kKnight:
        knightMoves<Free>(from, targets);
        break;
      case kBishop:
        slide<Free>(from, board_cells::kFirstDiagonal, board_cells::kFirstDiagonal + 4, targets);
        break;
      case kRook:
        slide<Free>(from, board_cells::kFirstOrthogonal, board_cells::kFirstOrthogonal + 4,
                    targets);
        break;
      case kQueen:
        slide<Free>(from, 0, 8, targets);
        break;
      default:  // not a piece code: no moves
        break;
    }
  }

  // The moves of the piece on `from`; false for a second own king. Always
  // inlined into run(), as the counts it calls.
  [[gnu::always_inline]] bool pieceMoves(int from) {
    const int type = c_[from] * C::sign;
    if (type == kKing) {
      if (!Literal && from != kingCell_) return false;
      kingMoves(from);
      return true;
    }
    if constexpr (Literal) {
      pieceMovesOf<false>(from, type, 0);
    } else {
      const std::uint64_t targets = safety_.targetsFor(from);
      // A count counts the other pieces' targets; the horizon takes from
      // their reach.
      if constexpr (Mode == Collect::kCount) {
        if (type != kPawn) {
          count_ += countedMoves(from, type, targets);
          return true;
        }
      } else if constexpr (Mode == Collect::kHorizon) {
        if (type != kPawn) {
          const int bit = board_cells::bitOfCell(from);
          captures(bit, type, reach_[static_cast<unsigned>(bit)] & enemy_ & targets);
          return true;
        }
      }
      if (targets == kAllSquares) {
        pieceMovesOf<true>(from, type, targets);
      } else {
        pieceMovesOf<false>(from, type, targets);
      }
    }
    return true;
  }

  template <int, bool, Collect>
  friend class Generator;

  Position& pos_;
  Output* out_;
  std::int16_t* c_;
  detail::KingSafety safety_;
  int kingCell_;
  KingCaptures kingCaptures_;
  int count_ = 0;
  // With kHorizon: the legal moves counted, the free pawns, and the squares
  // each knight, bishop, rook and queen reaches, its own pieces left out
  // (set for their squares only).
  int counted_ = 0;
  std::uint64_t freePawns_ = 0;
  std::uint64_t reached_ = 0;  // the squares whose reach_ is set
  struct NoReach {};
  [[no_unique_address]] std::conditional_t<Mode == Collect::kHorizon, std::array<std::uint64_t, 64>,
                                           NoReach>
      reach_;
  // Unless Literal: the piece sets (the given ones or cellSets_, read off
  // the cells), the side's pieces, the enemy's and all pieces.
  struct NoSets {};
  [[no_unique_address]] std::conditional_t<Mode == Collect::kHorizon, NoSets, PieceSets> cellSets_;
  const PieceSets* sets_ = nullptr;
  std::uint64_t own_ = 0;
  std::uint64_t enemy_ = 0;
  std::uint64_t occupied_ = 0;
};

}  // namespace qv::move_walk
