// Move generation: the game's lists, the search tree's and perft's counts,
// made by the walk of move_walk.h.
#include "board/movegen.h"

#include "board/attacks.h"
#include "board/geometry.h"
#include "board/move_walk.h"
#include "board/piece_sets.h"

namespace qv {
namespace {

using board_cells::cellOf;
using board_cells::onBoard;
using move_walk::Collect;
using move_walk::Colour;
using move_walk::Generator;
using move_walk::quietTrial;
using move_walk::tryMove;

// Tries the cheaper walk first, which relies on the recorded king square, and falls back to the
// walk that tries every move when that square is off the board, does not hold the side's own king,
// or run() reports failure.
template <int Side>
void generate(Position& pos, MoveList& list, KingCaptures kingCaptures = KingCaptures::kRefused,
              const PieceSets* sets = nullptr) {
  using C = Colour<Side>;
  list.count = 0;
  const int kx = C::kingX(pos);
  const int ky = C::kingY(pos);
  const std::int16_t* c = pos.board.cells.data();
  bool done = false;
  // onBoard comes first because the cell is read with these coordinates; a king square off the
  // board must not index the array.
  if (onBoard(kx, ky) && c[cellOf(kx, ky)] == C::sign * kKing) {
    // The sets serve when the king is the side's only one.
    if (sets != nullptr && sets->of[Side][kKing] != board_cells::setOfCell(cellOf(kx, ky))) {
      // With two own kings the set has two bits and differs from the single cell's set, so the
      // walk gets no sets.
      sets = nullptr;
    }
    done = Generator<Side, false>(pos, &list, cellOf(kx, ky), kingCaptures, sets).run();
    // A board with a second own king starts again, every move tried.
    if (!done) list.count = 0;
  }
  // This walk gets cell 0 and no sets, so it does not depend on the recorded king square.
  if (!done) Generator<Side, true>(pos, &list, 0, kingCaptures).run();
  // Cleared whichever walk ran, so the flag never carries over a value from before the call.
  C::flag(pos) = 0;
}

// The number of moves generate<Side> lists, none of them written.
template <int Side>
int countMoves(Position& pos) {
  using C = Colour<Side>;
  // Makes the same king test as generate, so the counting walk runs only where generate would
  // start with its first walk.
  const int kx = C::kingX(pos);
  const int ky = C::kingY(pos);
  const std::int16_t* c = pos.board.cells.data();
  if (onBoard(kx, ky) && c[cellOf(kx, ky)] == C::sign * kKing) {
    Generator<Side, false, Collect::kCount> counter(pos, nullptr, cellOf(kx, ky));
    // A false result makes the partial count useless; control then drops to the full generation
    // below, which starts from an empty list.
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
  // Copied before generating because generate clears the side's flag on every call, even when no
  // king square moves.
  const Position before = pos;
  if (side == kWhite) {
    generate<kWhite>(pos, moves, kingCaptures, sets);
  } else {
    generate<kBlack>(pos, moves, kingCaptures, sets);
  }
  // Only the king squares and flags are put back here; the cells are not, so the walk itself has
  // to leave them unchanged.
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
