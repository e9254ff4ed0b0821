// What differs between the two colours' move rules: the direction of the
// pawns, their rows, the castling cells and the king squares and check flag
// of the position.
#pragma once

#include <cstdint>

#include "board/attacks.h"
#include "board/board.h"

namespace qv {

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
  static std::int16_t kingX(const Position& pos) { return pos.whiteKingX; }
  static std::int16_t kingY(const Position& pos) { return pos.whiteKingY; }
  static bool& flag(Position& pos) { return pos.whiteKingAttacked; }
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
  static std::int16_t kingX(const Position& pos) { return pos.blackKingX; }
  static std::int16_t kingY(const Position& pos) { return pos.blackKingY; }
  static bool& flag(Position& pos) { return pos.blackKingAttacked; }
};

}  // namespace qv
