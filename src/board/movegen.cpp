// Move generation. The records and their order are those of the literal
// method (every candidate made on the board and the king square tested);
// only how legality is settled differs. Before the scan, one look from the
// mover's king square finds whether it is attacked, the squares that answer
// the attack and the pinned pieces (king_safety.h), and a move of any other
// piece that is not en passant is then accepted or refused without a trial.
// King moves, castling and en passant are still tried, with the fast attack
// test. Boards outside that reasoning (king squares not pointing at the
// mover's king, a second king of the mover's colour) are generated the
// literal way, trial by trial, side effects on the king squares included.
// Neither way records a move onto the enemy king.
#include "board/movegen.h"

#include <bit>
#include <cstring>

#include "board/attacks.h"
#include "board/cell_sets.h"
#include "board/geometry.h"
#include "board/king_safety.h"
#include "board/piece_sets.h"
#include "board/square_attacks.h"

namespace qv {
namespace {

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

// One generation. With Literal every candidate move goes through the trial.
// Otherwise the king squares point at the mover's only king, and a move of
// another piece that is not en passant is settled by the look from the king
// square (king_safety.h); king moves, castling and en passant are tried.
// With Count the moves are only counted (moveCount), no record written:
// the moves of knights, bishops, rooks and queens are then counted from
// their target sets at once.
template <int Side, bool Literal, bool Count = false>
class Generator {
 public:
  using C = Colour<Side>;

  // `list` is null with Count, which never lists a move onto the enemy king.
  // Unless Literal, `kingCell` is the cell of the mover's king, which the
  // king squares name.
  // `sets`, when given, are the pieces of pos.board with the mover's only
  // king on kingCell.
  Generator(Position& pos, MoveList* list, int kingCell,
            KingCaptures kingCaptures = KingCaptures::kRefused, const PieceSets* sets = nullptr)
      : pos_(pos),
        list_(list),
        c_(pos.board.cells.data()),
        kingCell_(kingCell),
        kingCaptures_(kingCaptures) {
    static_assert(!(Count && Literal));
    if constexpr (!Literal) {
      // Without sets kept beside the board, the ones the look and the attack
      // tests read are read off the cells.
      if (sets == nullptr) {
        cellSets_ = attackSetsOf<Side>(c_);
        sets = &cellSets_;
      }
      sets_ = sets;
      own_ = sets->of[Side][0];
      enemy_ = sets->of[1 - Side][0];
      occupied_ = own_ | enemy_;
      safety_ = detail::lookFrom<Side>(*sets, board_cells::bitOfCell(kingCell), own_, occupied_);
    }
  }

  // Appends the moves of every piece in scan order (white from a8 along each
  // rank to h1, black from h1 back to a8). False when the fast generation
  // meets a board outside its reasoning (a second own king).
  // Counting counts squares of sets for most pieces.
  QV_WITH_POPCOUNT bool run() {
    std::uint64_t pieces = Literal ? pieceMask<Side>(c_) : own_;
    if constexpr (Count) {
      // Out of check, the pawns that are not pinned and cannot take en
      // passant are counted together.
      if (!safety_.inCheck) {
        const std::uint64_t free = codeMask(c_, C::sign * kPawn) & ~safety_.pinned &
                                   ~square_bits::rowSet(C::passantRow) &
                                   ~square_bits::rowSet(C::promotionRow);
        count_ += countedPawnMoves(free);
        pieces &= ~free;
      }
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
    if constexpr (!Count) list_->count = static_cast<std::int16_t>(moveCount());
    return done;
  }

  int moveCount() const { return count_ < MoveList::kCapacity ? count_ : MoveList::kCapacity; }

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
    if constexpr (Count) return;
    const std::int16_t captured =
        code == kEnPassant ? static_cast<std::int16_t>(-C::sign * kPawn) : target;
    MoveRecord& r = (*list_)[count_];
    if constexpr (std::endian::native == std::endian::little) {
      // fromX, fromY, toX, toY, captured, specialCode in three 32-bit words.
      const std::uint32_t words[3] = {
          board_cells::kTables.xy[static_cast<unsigned>(from)],
          board_cells::kTables.xy[static_cast<unsigned>(to)],
          static_cast<std::uint16_t>(captured) | static_cast<std::uint32_t>(code) << 16};
      static_assert(sizeof(MoveRecord) == sizeof(words));
      std::memcpy(&r, words, sizeof(words));
    } else {
      r = MoveRecord{xOf(from), yOf(from), xOf(to),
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
      for (int d = firstDirection; d < endDirection && reach != 0; ++d) {
        std::uint64_t onRay = reach & square_bits::kTables.ray[bit][d];
        reach &= ~onRay;
        while (onRay != 0) {
          const int to = square_bits::nearest(onRay, d);
          onRay &= ~square_bits::setOf(to);
          record(from, square_bits::cellOfBit(to), kOrdinaryMove);
        }
      }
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
    if (fromY == C::doubleFrom && c_[ahead + 10 * f] == 0 && c_[ahead] == 0) {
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
    if (c_[ahead] == 0) pawnTo<Free>(from, ahead, targets);
    if (fromX - 1 > 0 && c_[ahead - 1] * C::sign < 0) pawnTo<Free>(from, ahead - 1, targets);
    if (fromX + 1 < 9 && c_[ahead + 1] * C::sign < 0) pawnTo<Free>(from, ahead + 1, targets);
  }

  // A king step tried with the king lifted from its source (the attack test
  // never reads the square it tests).
  void kingStep(int from, int to) {
    if constexpr (Literal) {
      tried(from, to, kOrdinaryMove);
    } else {
      const std::uint64_t without = occupied_ & ~board_cells::setOfCell(from);
      if (!detail::attackedOn<Side>(*sets_, without, board_cells::bitOfCell(to))) {
        record(from, to, kOrdinaryMove);
      }
    }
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
    const board_cells::Jumps& jumps = board_cells::kTables.king[static_cast<unsigned>(from)];
    for (int i = 0; i < jumps.count; ++i) {
      const int to = jumps.cells[static_cast<unsigned>(i)];
      if (c_[to] * C::sign < 1) kingStep(from, to);
    }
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

  // The moves of pawns that may go wherever their rules let them: steps,
  // double steps and captures, four for each that promotes.
  int countedPawnMoves(std::uint64_t pawns) const {
    using square_bits::fileSet;
    using square_bits::rowSet;
    const auto forward = [](std::uint64_t s, int shift) {
      return Side == kWhite ? s >> shift : s << shift;
    };
    const std::uint64_t empty = ~occupied_;
    const std::uint64_t last = rowSet(C::promotionRow);
    const std::uint64_t steps = forward(pawns, 8) & empty;
    const std::uint64_t doubles =
        forward(forward(pawns & rowSet(C::doubleFrom), 8) & empty, 8) & empty;
    // Toward the a-file the step is 9 bits for white and 7 for black.
    const std::uint64_t towardA = forward(pawns & ~fileSet(1), Side == kWhite ? 9 : 7) & enemy_;
    const std::uint64_t towardH = forward(pawns & ~fileSet(8), Side == kWhite ? 7 : 9) & enemy_;
    int n = std::popcount(steps & ~last) + 4 * std::popcount(steps & last) + std::popcount(doubles);
    for (const std::uint64_t captures : {towardA, towardH}) {
      n += std::popcount(captures & ~last) + 4 * std::popcount(captures & last);
      // Taking the king is never a move.
      for (std::uint64_t taken = captures; taken != 0; taken &= taken - 1) {
        const int square = std::countr_zero(taken);
        if (c_[square_bits::cellOfBit(square)] == -C::sign * kKing) {
          n -= (last >> square) & 1u ? 4 : 1;
        }
      }
    }
    return n;
  }

  // The number of moves of a knight, bishop, rook or queen: its reach on
  // the empty squares and enemy pieces that the look from the king allows.
  int countedMoves(int from, int type, std::uint64_t targets) const {
    const int bit = board_cells::bitOfCell(from);
    std::uint64_t reach = 0;
    switch (type) {
      case kKnight:
        reach = square_bits::kTables.knight[bit];
        break;
      case kBishop:
        reach = square_bits::diagonalReach(bit, occupied_);
        break;
      case kRook:
        reach = square_bits::orthogonalReach(bit, occupied_);
        break;
      case kQueen:
        reach = square_bits::diagonalReach(bit, occupied_) |
                square_bits::orthogonalReach(bit, occupied_);
        break;
      default:
        return 0;
    }
    const std::uint64_t to = reach & ~own_ & targets;
    int n = std::popcount(to);
    // Taking the king is never a move.
    for (std::uint64_t taken = to & enemy_; taken != 0; taken &= taken - 1) {
      const int square = std::countr_zero(taken);
      if (c_[square_bits::cellOfBit(square)] == -C::sign * kKing) --n;
    }
    return n;
  }

  template <bool Free>
  void pieceMovesOf(int from, int type, std::uint64_t targets) {
    if constexpr (Count) {
      if (type != kPawn) {
        count_ += countedMoves(from, type, targets);
        return;
      }
    }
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

  bool pieceMoves(int from) {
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
      if (targets == kAllSquares) {
        pieceMovesOf<true>(from, type, targets);
      } else {
        pieceMovesOf<false>(from, type, targets);
      }
    }
    return true;
  }

  Position& pos_;
  MoveList* list_;
  std::int16_t* c_;
  detail::KingSafety safety_;
  int kingCell_;
  KingCaptures kingCaptures_;
  int count_ = 0;
  // Unless Literal: the piece sets (the given ones or cellSets_, read off
  // the cells), the side's pieces, the enemy's and all pieces.
  PieceSets cellSets_;
  const PieceSets* sets_ = nullptr;
  std::uint64_t own_ = 0;
  std::uint64_t enemy_ = 0;
  std::uint64_t occupied_ = 0;
};

template <int Side>
void generate(Position& pos, MoveList& list, KingCaptures kingCaptures = KingCaptures::kRefused,
              const PieceSets* sets = nullptr) {
  using C = Colour<Side>;
  list.count = 0;
  const int kx = C::kingX(pos);
  const int ky = C::kingY(pos);
  const std::int16_t* c = pos.board.cells.data();
  bool done = false;
  if (onBoard(kx, ky) && c[cellOf(kx, ky)] == C::sign * kKing) {
    // The sets serve when the king is the side's only one.
    if (sets != nullptr && sets->of[Side][kKing] != board_cells::setOfCell(cellOf(kx, ky))) {
      sets = nullptr;
    }
    done = Generator<Side, false>(pos, &list, cellOf(kx, ky), kingCaptures, sets).run();
    // A board with a second own king starts again, every move tried.
    if (!done) list.count = 0;
  }
  if (!done) Generator<Side, true>(pos, &list, 0, kingCaptures).run();
  C::flag(pos) = 0;
}

// The number of moves generate<Side> lists, none of them written.
template <int Side>
int countMoves(Position& pos) {
  using C = Colour<Side>;
  const int kx = C::kingX(pos);
  const int ky = C::kingY(pos);
  const std::int16_t* c = pos.board.cells.data();
  if (onBoard(kx, ky) && c[cellOf(kx, ky)] == C::sign * kKing) {
    Generator<Side, false, true> counter(pos, nullptr, cellOf(kx, ky));
    if (counter.run()) {
      C::flag(pos) = 0;
      return counter.moveCount();
    }
  }
  MoveList moves;
  generate<Side>(pos, moves);
  return moves.count;
}

}  // namespace

int countLegalMoves(Position& pos, int side) {
  return side == kWhite ? countMoves<kWhite>(pos) : countMoves<kBlack>(pos);
}

void generateMoves(Position& pos, int side, MoveList& moves, KingCaptures kingCaptures) {
  if (side == kWhite) {
    generate<kWhite>(pos, moves, kingCaptures);
  } else {
    generate<kBlack>(pos, moves, kingCaptures);
  }
}

void generateWhiteMoves(Position& pos, MoveList& whiteMoves) {
  generate<kWhite>(pos, whiteMoves);
}

void generateBlackMoves(Position& pos, MoveList& blackMoves) {
  generate<kBlack>(pos, blackMoves);
}

bool tryWhiteMove(Position& pos, const Move& move) {
  return tryMove<kWhite>(pos, move);
}
bool tryBlackMove(Position& pos, const Move& move) {
  return tryMove<kBlack>(pos, move);
}

void generateMovesInPlace(Position& pos, int side, MoveList& moves, KingCaptures kingCaptures,
                          const PieceSets* sets) {
  const Position before = pos;
  if (side == kWhite) {
    generate<kWhite>(pos, moves, kingCaptures, sets);
  } else {
    generate<kBlack>(pos, moves, kingCaptures, sets);
  }
  pos.whiteKingX = before.whiteKingX;
  pos.whiteKingY = before.whiteKingY;
  pos.blackKingX = before.blackKingX;
  pos.blackKingY = before.blackKingY;
  pos.whiteKingAttacked = before.whiteKingAttacked;
  pos.blackKingAttacked = before.blackKingAttacked;
}

bool trialLegal(Position& pos, int side, const Move& move) {
  return side == kWhite ? quietTrial<kWhite>(pos, move) : quietTrial<kBlack>(pos, move);
}

}  // namespace qv
