// Move generation: the game's lists, the search tree's and perft's counts,
// made by the walk of move_walk.h with the list's recorder or the counter.
#include "board/movegen.h"

#include <array>
#include <cstdint>

#include "board/cell_sets.h"
#include "board/colour_rules.h"
#include "board/move_counter.h"
#include "board/move_list_recorder.h"
#include "board/move_walk.h"
#include "board/piece_sets.h"
#include "board/trial_moves.h"

namespace qv {
namespace {

using move_walk::LookFromTheKing;
using move_walk::MoveCounter;
using move_walk::MoveListRecorder;
using move_walk::MoveWalk;
using move_walk::onlyKing;

// The sets a generation reads where none are kept beside the board, read
// off the cells: those of the attack test and the side's kings.
template <int Side>
PieceSets cellSetsOf(const std::int16_t* c) {
  PieceSets sets = attackSetsOf<Side>(c);
  sets.of[Side][kKing] = codeMask(c, static_cast<std::int16_t>(Colour<Side>::sign * kKing));
  return sets;
}

template <int Side>
void generate(Position& pos, MoveList& list, KingCaptures kingCaptures = KingCaptures::kRefused,
              const PieceSets* sets = nullptr) {
  PieceSets cellSets;
  if (sets == nullptr) {
    cellSets = cellSetsOf<Side>(pos.board.cells.data());
    sets = &cellSets;
  }
  const int king = onlyKing<Side>(pos, *sets);
  if (king < 0) {
    generateByTrial(pos, Side, list, kingCaptures);
  } else {
    const LookFromTheKing<Side> legality(*sets, king);
    const MoveWalk<Side, LookFromTheKing<Side>> walk(pos.board, *sets, kingCaptures, legality);
    MoveListRecorder<Side> recorder(pos.board, list);
    walk.run(recorder);
  }
  Colour<Side>::flag(pos) = false;
}

// The number of moves generate<Side> lists, none of them written.
template <int Side>
QV_WITH_POPCOUNT int countMoves(Position& pos) {
  const std::int16_t* c = pos.board.cells.data();
  PieceSets sets = cellSetsOf<Side>(c);
  const int king = onlyKing<Side>(pos, sets);
  if (king < 0) {
    MoveList moves;
    generate<Side>(pos, moves);
    return moves.count;
  }
  sets.of[Side][kPawn] = codeMask(c, static_cast<std::int16_t>(Colour<Side>::sign * kPawn));
  const LookFromTheKing<Side> legality(sets, king);
  const MoveWalk<Side, LookFromTheKing<Side>> walk(pos.board, sets, KingCaptures::kRefused,
                                                   legality);
  MoveCounter<Side> counter(sets.of[Side][kPawn]);
  walk.run(counter);
  Colour<Side>::flag(pos) = false;
  return counter.count();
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

void generateMovesInPlace(Position& pos, int side, MoveList& moves, KingCaptures kingCaptures,
                          const PieceSets* sets) {
  // The generation puts the board back itself.
  const std::array<std::int16_t, 4> kingSquares = {pos.whiteKingX, pos.whiteKingY, pos.blackKingX,
                                                   pos.blackKingY};
  const bool whiteFlag = pos.whiteKingAttacked;
  const bool blackFlag = pos.blackKingAttacked;
  if (side == kWhite) {
    generate<kWhite>(pos, moves, kingCaptures, sets);
  } else {
    generate<kBlack>(pos, moves, kingCaptures, sets);
  }
  pos.whiteKingX = kingSquares[0];
  pos.whiteKingY = kingSquares[1];
  pos.blackKingX = kingSquares[2];
  pos.blackKingY = kingSquares[3];
  pos.whiteKingAttacked = whiteFlag;
  pos.blackKingAttacked = blackFlag;
}

}  // namespace qv
