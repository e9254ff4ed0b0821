// The positional terms of the evaluation in one pass over the pieces: the
// same sums as kingShelterTerm, minorPieceTerm, pawnStructureTerm (with the
// queens' tropism), rookTerm and kingCentralisationTerm called in that order,
// taken from one scan of the board instead of a scan per term.
#pragma once

#include <cstdint>

#include "board/board.h"
#include "eval/board_occupancy.h"

namespace qv {

// What one scan of the board finds: the squares of each kind of piece and
// the pawns of each file.
struct PieceInventory {
  static constexpr int kMaxPerCode = 64;
  struct Square {
    std::int8_t x;
    std::int8_t y;
  };
  std::int16_t count[13] = {};  // by code + 6
  Square squares[13][kMaxPerCode];
  // Rows (bit y) holding a pawn of each colour, by file 0..9.
  std::uint16_t blackPawnRows[10] = {};
  std::uint16_t whitePawnRows[10] = {};
  // Pawns of each colour on each file 0..9.
  std::int8_t blackPawnsOnFile[10] = {};
  std::int8_t whitePawnsOnFile[10] = {};
};

// The material balance alone (black's point of view), from the occupancy.
int materialBalance(const Board& board, const Occupancy& occupancy);

void takeInventory(const Board& board, const Occupancy& occupancy, PieceInventory& inventory);

// Adds the positional terms to `score` (black's point of view).
void addPositionalTerms(const Position& pos, int gamePhase, const Occupancy& occupancy,
                        const PieceInventory& inventory, int& score);

}  // namespace qv
