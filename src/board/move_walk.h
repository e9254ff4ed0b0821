// The walk over the pieces that every move generation makes: each piece of
// the side to move in the record order (white from a8 along each rank to h1,
// black from h1 back to a8), and for each the squares it may go to, already
// restricted to the moves that leave its own king safe. What is done with
// them belongs to a recorder, one per use: the legal list
// (move_list_recorder.h), the captures the capture search looks at
// (capture_recorder.h) and the count (move_counter.h).
//
// A recorder has
// - kMoves, the moves it wants (Moves below), which choose the walk's
//   target squares;
// - piecesToWalk(walk), the pieces the walk visits;
// - moves(from, type, to), the moves of a knight, bishop, rook or queen on
//   `from` onto the squares of `to`;
// - move(from, to, code), one move of a pawn or the king.
// Squares are bits (geometry.h) throughout.
//
// How legality is settled belongs to the walk's Legality. LookFromTheKing
// below serves the usual board, whose king squares name the side's only
// king: one look from the king finds whether it is attacked, the squares
// that answer the attack and the pinned pieces (king_look.h), and king
// steps, castling and en passant are tested on the piece sets. Other boards
// are generated trial by trial (trial_moves.cpp).
//
// The record order of one piece's moves: a knight's in the order of its
// jumps; a slider's ray by ray in direction order, each from the nearest
// square out; a pawn's double step, en passant (the a-file side first), step
// and two captures (the a-file side first), each promotion as queen, rook,
// bishop and knight; a king's steps in direction order, then king-side and
// queen-side castling.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <type_traits>

#include "board/board.h"
#include "board/colour_rules.h"
#include "board/generated_moves.h"
#include "board/geometry.h"
#include "board/king_look.h"
#include "board/piece_sets.h"
#include "board/square_attacks.h"

namespace qv::move_walk {

// The moves a recorder wants: every legal move, or the captures (en passant
// included) and the promotions to a queen, the moves the capture search
// looks at.
enum class Moves { kAll, kCaptures };

inline bool holds(std::uint64_t squares, int bit) {
  return ((squares >> bit) & 1u) != 0;
}

// Takes the first square of `squares` in the record order of `Side` (white
// from a8 to h1, black back from h1) out of it and returns it (a bit).
template <int Side>
[[gnu::always_inline]] inline int takeFirstInRecordOrder(std::uint64_t& squares) {
  if constexpr (Side == kWhite) {
    const int bit = std::countr_zero(squares);
    squares &= squares - 1;
    return bit;
  } else {
    const int bit = 63 - std::countl_zero(squares);
    squares ^= std::uint64_t{1} << bit;
    return bit;
  }
}

// The squares a knight, bishop, rook or queen on `bit` reaches: empty ones
// and the first piece on each ray, own pieces included; none for any other
// type. (Always inlined, as the walks and counts that call it.)
[[gnu::always_inline]] inline std::uint64_t reachOf(int bit, int type, std::uint64_t occupied) {
  switch (type) {
    case kKnight:
      return square_bits::kTables.knight[bit];
    case kBishop:
      return square_bits::diagonalReach(bit, occupied);
    case kRook:
      return square_bits::orthogonalReach(bit, occupied);
    case kQueen:
      return square_bits::diagonalReach(bit, occupied) |
             square_bits::orthogonalReach(bit, occupied);
    default:
      return 0;
  }
}

// Hands `emit` each square of `to`, targets of a knight or slider on `bit`,
// in the record order of its moves.
template <class Emit>
[[gnu::always_inline]] inline void inRecordOrder(int bit, int type, std::uint64_t to, Emit&& emit) {
  if ((to & (to - 1)) == 0) {
    if (to != 0) emit(std::countr_zero(to));
  } else if (type == kKnight) {
    const square_bits::Jumps& jumps = square_bits::kTables.knightJumps[bit];
    for (int i = 0; i < jumps.count; ++i) {
      const int target = jumps.bits[static_cast<unsigned>(i)];
      if (holds(to, target)) emit(target);
    }
  } else {
    for (int d = 0; d < 8 && to != 0; ++d) {
      std::uint64_t onRay = to & square_bits::kTables.ray[bit][d];
      to &= ~onRay;
      while (onRay != 0) {
        const int target = square_bits::nearest(onRay, d);
        onRay &= ~square_bits::setOf(target);
        emit(target);
      }
    }
  }
}

// Brings the reach of the side's pieces of one type up to date (see
// updateReach); returns those with a square of `targets` in reach. Where the
// type's pieces stand where they stood and no change of the board lies on
// their reach, nothing is found anew; where no change of `targets` (the
// squares of `targetsChanged`) lies on it either, the pieces that reach a
// target are those found last time.
template <int Side, int Type>
[[gnu::always_inline]] inline std::uint64_t updateReachOf(PieceReach& reach, const PieceSets& sets,
                                                          std::uint64_t occupied,
                                                          std::uint64_t changed,
                                                          std::uint64_t targets,
                                                          std::uint64_t targetsChanged) {
  constexpr unsigned kType = Type - kKnight;
  const std::uint64_t kept = reach.pieces[kType];
  const std::uint64_t pieces = sets.of[Side][Type];
  std::uint64_t* of = reach.of.data();
  if (kept == pieces && (Type == kKnight || (reach.together[kType] & changed) == 0)) {
    if ((reach.together[kType] & targetsChanged) == 0) return reach.reaching[kType];
    std::uint64_t reaching = 0;
    for (std::uint64_t p = pieces; p != 0; p &= p - 1) {
      const int bit = std::countr_zero(p);
      if ((of[bit] & targets) != 0) reaching |= square_bits::setOf(bit);
    }
    reach.reaching[kType] = reaching;
    return reaching;
  }
  reach.pieces[kType] = pieces;
  std::uint64_t together = 0;
  std::uint64_t reaching = 0;
  for (std::uint64_t p = pieces; p != 0; p &= p - 1) {
    const int bit = std::countr_zero(p);
    std::uint64_t to = of[bit];
    if (!holds(kept, bit) || (Type != kKnight && (to & changed) != 0)) {
      to = reachOf(bit, Type, occupied);
      of[bit] = to;
    }
    together |= to;
    if ((to & targets) != 0) reaching |= square_bits::setOf(bit);
  }
  reach.together[kType] = together;
  reach.reaching[kType] = reaching;
  return reaching;
}

// Brings `reach` up to date for the side's pieces on `sets`: a piece that
// stands where a piece of its type stood keeps its reach unless the board
// changed on it since; the others' is found anew. Returns the pieces with a
// square of `targets` in reach.
template <int Side>
[[gnu::always_inline]] inline std::uint64_t updateReach(PieceReach& reach, const PieceSets& sets,
                                                        std::uint64_t targets) {
  const std::uint64_t occupied = sets.occupied();
  const std::uint64_t changed = occupied ^ reach.occupied;
  const std::uint64_t targetsChanged = targets ^ reach.targets;
  reach.occupied = occupied;
  reach.targets = targets;
  return updateReachOf<Side, kKnight>(reach, sets, occupied, changed, targets, targetsChanged) |
         updateReachOf<Side, kBishop>(reach, sets, occupied, changed, targets, targetsChanged) |
         updateReachOf<Side, kRook>(reach, sets, occupied, changed, targets, targetsChanged) |
         updateReachOf<Side, kQueen>(reach, sets, occupied, changed, targets, targetsChanged);
}

inline std::uint64_t piecesOf(const PieceReach& reach) {
  return reach.pieces[0] | reach.pieces[1] | reach.pieces[2] | reach.pieces[3];
}

// The square (bit) of the side's only king where the king squares of `pos`
// name it in `sets`, the pieces of pos.board; -1 on any other board.
template <int Side>
inline int onlyKing(const Position& pos, const PieceSets& sets) {
  const int x = Colour<Side>::kingX(pos);
  const int y = Colour<Side>::kingY(pos);
  if (!board_cells::onBoard(x, y)) return -1;
  const int king = square_bits::bitOf(x, y);
  return sets.of[Side][kKing] == square_bits::setOf(king) ? king : -1;
}

// Legality from one look from the king on `king` (a bit), the side's only
// king; `sets` are the pieces of the board, of which the enemy's are read by
// type. `Look` holds the look: its own (KingLook), or one its caller keeps
// and it reads where it stands (const KingLook&: a look is some 550 bytes,
// most of them the pin lines, and a copy at every generation would cost more
// than the generation's own reads of it).
template <int Side, class Look = detail::KingLook>
class LookFromTheKing {
 public:
  LookFromTheKing(const PieceSets& sets, int king) requires std::is_same_v<Look, detail::KingLook>
      : sets_(sets),
        occupied_(sets.occupied()),
        look_(detail::lookFrom<Side>(sets, king, sets.of[Side][0], occupied_)) {}
  // With the look already taken on these sets.
  LookFromTheKing(const PieceSets& sets, const detail::KingLook& look)
      : sets_(sets), occupied_(sets.occupied()), look_(look) {}

  const detail::KingLook& look() const { return look_; }
  bool inCheck() const { return look_.inCheck; }

  // The squares a piece other than the king on `bit` may move to.
  std::uint64_t targetsFor(int bit) const { return look_.targetsFor(bit); }

  // Whether the king may step from `from` to `to`, tested with the king
  // lifted from its square (the attack test never reads the square it
  // tests).
  bool kingMayStep(int from, int to) const {
    return !detail::attackedOn<Side>(sets_, occupied_ & ~square_bits::setOf(from), to);
  }

  // Whether the pawn on `from` may take en passant onto `to`, the pawn on
  // `victim` taken: the king tested with the three squares changed, the
  // pieces on `victim` and `to` taken out of the attacks.
  bool enPassantLegal(int from, int to, int victim) const {
    using square_bits::setOf;
    const std::uint64_t after = (occupied_ & ~setOf(from) & ~setOf(victim)) | setOf(to);
    return !detail::attackedOn<Side>(sets_, after, look_.king, setOf(victim) | setOf(to));
  }

  // Whether a king on e1 (e8) may castle across x2 to x3 of its home row:
  // not in check, and neither square attacked. (With the king on its square,
  // a line through it to x3 would already give check.)
  bool castlingPathSafe(int x2, int x3) const {
    const auto attacked = [this](int x) {
      return detail::attackedOn<Side>(sets_, occupied_,
                                      square_bits::bitOf(x, Colour<Side>::homeRow));
    };
    return !look_.inCheck && !attacked(x2) && !attacked(x3);
  }

 private:
  const PieceSets& sets_;
  std::uint64_t occupied_;
  Look look_;
};

// The legality of a look its caller keeps.
template <int Side>
using LookKeptByTheCaller = LookFromTheKing<Side, const detail::KingLook&>;

template <int Side, class Legality>
class MoveWalk {
 public:
  using C = Colour<Side>;

  // `own` and `enemy` hold the pieces of the two sides on `board`; no move
  // is made onto the squares of `refused` (the enemy king's, where such
  // moves are refused). `reach`, when given, holds the reach of every
  // knight, bishop, rook and queen of the side on this board.
  MoveWalk(const Board& board, std::uint64_t own, std::uint64_t enemy, std::uint64_t refused,
           const Legality& legality, const PieceReach* reach = nullptr)
      : board_(board),
        own_(own),
        enemy_(enemy),
        occupied_(own | enemy),
        refused_(refused),
        legality_(legality),
        reach_(reach) {}

  // The walk over a board whose pieces `sets` holds, the moves onto the
  // enemy king refused or listed.
  MoveWalk(const Board& board, const PieceSets& sets, KingCaptures kingCaptures,
           const Legality& legality, const PieceReach* reach = nullptr)
      : MoveWalk(board, sets.of[Side][0], sets.of[1 - Side][0],
                 kingCaptures == KingCaptures::kRefused ? sets.of[1 - Side][kKing] : 0, legality,
                 reach) {}

  // Visits the pieces the recorder names, in record order.
  template <class Recorder>
  [[gnu::always_inline]] void run(Recorder& r) const {
    for (std::uint64_t pieces = r.piecesToWalk(*this); pieces != 0;) {
      visit(takeFirstInRecordOrder<Side>(pieces), r);
    }
  }

  const Board& board() const { return board_; }
  const Legality& legality() const { return legality_; }
  std::uint64_t own() const { return own_; }
  std::uint64_t enemy() const { return enemy_; }
  std::uint64_t occupied() const { return occupied_; }
  const PieceReach* keptReach() const { return reach_; }

  // The number of moves of `pawns`, each free to go wherever its rules and
  // `allowed` let it (none pinned, none on the en passant row): steps,
  // double steps and captures, four for each that promotes. (Always inlined,
  // as the counts that call it.)
  [[gnu::always_inline]] int pawnMovesCounted(std::uint64_t pawns, std::uint64_t allowed) const {
    using square_bits::fileSet;
    using square_bits::rowSet;
    const auto forward = [](std::uint64_t s, int shift) {
      return Side == kWhite ? s >> shift : s << shift;
    };
    const std::uint64_t empty = ~occupied_;
    const std::uint64_t last = rowSet(C::promotionRow);
    const std::uint64_t taken = enemy_ & ~refused_ & allowed;
    const std::uint64_t steps = forward(pawns, 8) & empty & allowed;
    const std::uint64_t doubles =
        forward(forward(pawns & rowSet(C::doubleFrom), 8) & empty, 8) & empty & allowed;
    // Toward the a-file the step is 9 bits for white and 7 for black.
    const std::uint64_t towardA = forward(pawns & ~fileSet(1), Side == kWhite ? 9 : 7) & taken;
    const std::uint64_t towardH = forward(pawns & ~fileSet(8), Side == kWhite ? 7 : 9) & taken;
    int n = std::popcount(steps & ~last) + 4 * std::popcount(steps & last) + std::popcount(doubles);
    for (const std::uint64_t captures : {towardA, towardH}) {
      n += std::popcount(captures & ~last) + 4 * std::popcount(captures & last);
    }
    return n;
  }

 private:
  // The squares the recorder's moves may end on, pins and checks aside.
  template <class Recorder>
  std::uint64_t wanted() const {
    return (Recorder::kMoves == Moves::kCaptures ? enemy_ : ~own_) & ~refused_;
  }

  std::uint64_t reach(int bit, int type) const {
    return (reach_ != nullptr ? reach_->of[static_cast<unsigned>(bit)]
                              : reachOf(bit, type, occupied_)) &
           ~own_;
  }

  template <class Recorder>
  [[gnu::always_inline]] void visit(int bit, Recorder& r) const {
    const int type = board_.cells[static_cast<unsigned>(square_bits::cellOfBit(bit))] * C::sign;
    switch (type) {
      case kPawn:
        pawnMoves(bit, r);
        break;
      case kKnight:
      case kBishop:
      case kRook:
      case kQueen:
        r.moves(bit, type, reach(bit, type) & wanted<Recorder>() & legality_.targetsFor(bit));
        break;
      case kKing:
        kingMoves(bit, r);
        break;
      default:  // not a piece code: no moves
        break;
    }
  }

  // A pawn's move onto `to`, once for each promotion onto the last row.
  template <class Recorder>
  void pawnTo(int from, int to, Recorder& r) const {
    if (square_bits::yOf(to) == C::promotionRow) {
      for (int code = kPromoteQueen; code >= kPromoteKnight; --code) r.move(from, to, code);
    } else {
      r.move(from, to, kOrdinaryMove);
    }
  }

  template <class Recorder>
  [[gnu::always_inline]] void pawnMoves(int from, Recorder& r) const {
    constexpr int step = 8 * C::forward;
    constexpr bool all = Recorder::kMoves == Moves::kAll;
    const int x = square_bits::xOf(from);
    const int y = square_bits::yOf(from);
    // A pawn on its last rank (only an imported position holds one) has no
    // move: its step would leave the board.
    if (y == C::promotionRow) return;
    const std::uint64_t allowed = legality_.targetsFor(from) & ~refused_;
    const int ahead = from + step;
    const bool aheadEmpty = !holds(occupied_, ahead);
    if constexpr (all) {
      const int twoAhead = ahead + step;
      if (y == C::doubleFrom && aheadEmpty && !holds(occupied_, twoAhead) &&
          holds(allowed, twoAhead)) {
        r.move(from, twoAhead, kOrdinaryMove);
      }
    }
    if (y == C::passantRow) enPassant(from, x, ahead, r);
    if (aheadEmpty && holds(allowed, ahead)) {
      if constexpr (all) {
        pawnTo(from, ahead, r);
      } else if (square_bits::yOf(ahead) == C::promotionRow) {
        // Of a step, the captures want the queen promotion only.
        r.move(from, ahead, kPromoteQueen);
      }
    }
    const std::uint64_t taken = enemy_ & allowed;
    if (x > 1 && holds(taken, ahead - 1)) pawnTo(from, ahead - 1, r);
    if (x < 8 && holds(taken, ahead + 1)) pawnTo(from, ahead + 1, r);
  }

  // En passant by the pawn on `from` (file x), after an enemy double step
  // onto the square beside it, onto the square behind that pawn.
  template <class Recorder>
  void enPassant(int from, int x, int ahead, Recorder& r) const {
    const int lastToX = board_.stateCell(state::lastToX);
    const int lastToY = board_.stateCell(state::lastToY);
    const int lastFromY = board_.stateCell(state::lastFromY);
    if (lastToY != C::passantRow || lastFromY != C::enemyDoubleFrom ||
        !board_cells::onBoard(lastToX, lastToY) || board_(lastToX, lastToY) != -C::sign * kPawn) {
      return;
    }
    for (const int side : {-1, 1}) {
      const int to = ahead + side;
      if (x + side == lastToX && !holds(refused_, to) &&
          legality_.enPassantLegal(from, to, from + side)) {
        r.move(from, to, kEnPassant);
      }
    }
  }

  template <class Recorder>
  [[gnu::always_inline]] void kingMoves(int from, Recorder& r) const {
    constexpr bool all = Recorder::kMoves == Moves::kAll;
    const std::uint64_t steps = square_bits::kTables.king[from] & wanted<Recorder>();
    const square_bits::Jumps& jumps = square_bits::kTables.kingSteps[from];
    for (int i = 0; i < jumps.count; ++i) {
      const int to = jumps.bits[static_cast<unsigned>(i)];
      if (holds(steps, to) && legality_.kingMayStep(from, to)) r.move(from, to, kOrdinaryMove);
    }
    if constexpr (all) castling(from, r);
  }

  template <class Recorder>
  void castling(int from, Recorder& r) const {
    constexpr int home = C::homeRow;
    if (from != square_bits::bitOf(5, home)) return;
    const Board& b = board_;
    const int rook = C::sign * kRook;
    if (b.stateCell(C::kingSideCell) == 1 && b(6, home) == 0 && b(7, home) == 0 &&
        b(8, home) == rook && legality_.castlingPathSafe(6, 7)) {
      r.move(from, square_bits::bitOf(7, home), kKingSideCastle);
    }
    if (b.stateCell(C::queenSideCell) == 1 && b(4, home) == 0 && b(3, home) == 0 &&
        b(2, home) == 0 && b(1, home) == rook && legality_.castlingPathSafe(4, 3)) {
      r.move(from, square_bits::bitOf(3, home), kQueenSideCastle);
    }
  }

  const Board& board_;
  std::uint64_t own_;
  std::uint64_t enemy_;
  std::uint64_t occupied_;
  std::uint64_t refused_;
  const Legality& legality_;
  const PieceReach* reach_;
};

}  // namespace qv::move_walk
