// The positional terms of the evaluation in one pass over the pieces: the
// same sums as kingShelterTerm, minorPieceTerm, pawnStructureTerm (with the
// queens' tropism), rookTerm and kingCentralisationTerm called in that order,
// taken from one scan of the board instead of a scan per term.
#pragma once

#include <cstdint>

#include "board/board.h"

namespace qv {

// What one scan of the board finds: the material balance and the squares of
// each kind of piece.
struct PieceInventory {
  static constexpr int kMaxPerCode = 64;
  struct Square {
    std::int8_t x;
    std::int8_t y;
  };
  int material = 0;             // black's point of view, kings included
  std::int16_t count[13] = {};  // by code + 6
  Square squares[13][kMaxPerCode];
  // Rows (bit y) holding a pawn of each colour, by file 0..9.
  std::uint16_t blackPawnRows[10] = {};
  std::uint16_t whitePawnRows[10] = {};
  // Pawns of each colour on each file 0..9.
  std::int8_t blackPawnsOnFile[10] = {};
  std::int8_t whitePawnsOnFile[10] = {};
};

void takeInventory(const Board& board, PieceInventory& inventory);

// Adds the positional terms to `score` (black's point of view).
void addPositionalTerms(const Position& pos, int gamePhase, const PieceInventory& inventory,
                        int& score);

}  // namespace qv
