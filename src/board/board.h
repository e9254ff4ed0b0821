// The board model: piece codes, coordinates, the 10x10 board with its state
// row, moves and move lists, and the position the rules operate on.
#pragma once

#include <array>
#include <cstdint>

namespace qv {

// Piece codes. White pieces are positive, black ones negative; the type is the
// absolute value. Type 7 never stands on the board: it only names the probe
// rays of the attack tests.
inline constexpr std::int16_t kEmpty = 0;
inline constexpr std::int16_t kPawn = 1;
inline constexpr std::int16_t kKnight = 2;
inline constexpr std::int16_t kBishop = 3;
inline constexpr std::int16_t kRook = 4;
inline constexpr std::int16_t kQueen = 5;
inline constexpr std::int16_t kKing = 6;
inline constexpr std::int16_t kAttackProbe = 7;

// Kinds of move (the specialCode field). For promotions the new piece type is
// the code minus one.
inline constexpr std::int16_t kOrdinaryMove = 0;
inline constexpr std::int16_t kKingSideCastle = 1;
inline constexpr std::int16_t kQueenSideCastle = 2;
inline constexpr std::int16_t kPromoteKnight = 3;
inline constexpr std::int16_t kPromoteBishop = 4;
inline constexpr std::int16_t kPromoteRook = 5;
inline constexpr std::int16_t kPromoteQueen = 6;
inline constexpr std::int16_t kEnPassant = 7;

// Colours as the game counts them (userSide, side to move).
inline constexpr int kWhite = 0;
inline constexpr int kBlack = 1;

// Cells of the state row (row 9 of the board): x index of each value.
namespace state {
inline constexpr int kRow = 9;
inline constexpr int whiteKingSideCastle = 1;   // h1 rook: 1 allowed, 0 lost, 2 castled
inline constexpr int whiteQueenSideCastle = 2;  // a1 rook
inline constexpr int blackKingSideCastle = 3;   // h8 rook
inline constexpr int blackQueenSideCastle = 4;  // a8 rook
inline constexpr int lastFromX = 5;             // the last move made on this board
inline constexpr int lastFromY = 6;
inline constexpr int lastToX = 7;
inline constexpr int lastToY = 8;
}  // namespace state

// A square is (x, y): x the file 1..8 (a..h), y nine minus the rank, so y = 1
// is rank 8 and y = 8 is rank 1; white pawns move toward smaller y. Cells
// x, y = 1..8 hold piece codes, row 9 is the state row, row 0 and columns 0
// and 9 always hold 0.
struct Board {
  std::array<std::int16_t, 100> cells{};

  std::int16_t& operator()(int x, int y) { return cells[static_cast<unsigned>(y * 10 + x)]; }
  std::int16_t operator()(int x, int y) const { return cells[static_cast<unsigned>(y * 10 + x)]; }
  std::int16_t& stateCell(int cell) { return (*this)(cell, state::kRow); }
  std::int16_t stateCell(int cell) const { return (*this)(cell, state::kRow); }

  bool operator==(const Board&) const = default;
};

// Whether (x, y) is one of the 64 squares.
inline constexpr bool onBoard(int x, int y) {
  return static_cast<unsigned>(x - 1) < 8u && static_cast<unsigned>(y - 1) < 8u;
}

// The five registers a move is made from (currentMove).
struct Move {
  std::int16_t fromX = 0;
  std::int16_t fromY = 0;
  std::int16_t toX = 0;
  std::int16_t toY = 0;
  std::int16_t specialCode = 0;

  bool operator==(const Move&) const = default;
};

// The all-zero move: making it changes no square and zeroes the last-move cells.
inline constexpr Move allZeroMove{};

// One generated move with the piece code that stood on its target square
// (for en passant the pawn taken: -1 in white's list, 1 in black's).
struct MoveRecord {
  std::int16_t fromX = 0;
  std::int16_t fromY = 0;
  std::int16_t toX = 0;
  std::int16_t toY = 0;
  std::int16_t captured = 0;
  std::int16_t specialCode = 0;

  Move move() const { return Move{fromX, fromY, toX, toY, specialCode}; }
  bool operator==(const MoveRecord&) const = default;
};

// A legal-move list in generation order: records 1..count; record 0 is never
// written and reads as the all-zero move. No position has more than 218 legal
// moves, so 255 records always suffice; the generators still refuse a record
// past the end rather than write beyond it.
struct MoveList {
  static constexpr int kCapacity = 255;

  std::int16_t count = 0;
  std::array<MoveRecord, kCapacity + 1> records{};

  const MoveRecord& operator[](int index) const { return records[static_cast<unsigned>(index)]; }
  MoveRecord& operator[](int index) { return records[static_cast<unsigned>(index)]; }
};

// The position the rules work on: the board with its state row, the king
// squares the attack tests read, and the two check flags (what the last
// attack test of each colour found).
struct Position {
  Board board;
  std::int16_t whiteKingX = 0;
  std::int16_t whiteKingY = 0;
  std::int16_t blackKingX = 0;
  std::int16_t blackKingY = 0;
  bool whiteKingAttacked = false;
  bool blackKingAttacked = false;

  bool operator==(const Position&) const = default;
};

// The initial chess position: all four castling states 1, no last move.
Board startBoard();

// The side to move at a ply or node, from the game's userSide convention.
inline constexpr int otherSide(int side) {
  return 1 - side;
}

}  // namespace qv
