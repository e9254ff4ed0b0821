// The board's geometry, defined once: the directions every piece moves in
// (the ray tables), the three forms a square is named in, and the
// per-square tables built from the directions at compile time, so that the
// generators, attack tests and evaluation terms walk precomputed squares
// instead of testing bounds at every step.
//
// A square (x, y), x = 1..8 for files a..h and y = 1..8 for ranks 8..1 (the
// move records' form), is also
// - a cell, its index y * 10 + x into Board::cells (board_cells below), and
// - a bit, (y - 1) * 8 + (x - 1), its place in a 64-bit set of squares
//   (square_bits below). Counting up through the bits visits the squares in
//   the white generator's scan order (rank 8 to rank 1, file a to h), and
//   counting down in the black generator's.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "board/board.h"

namespace qv {

// The ray tables, indexed (piece type 0..7, direction 0..16, step 0..8): the
// displacement of the square reached. A (0, 0) entry ends a ray.
struct RayTables {
  std::int16_t dirX[8][17][9]{};
  std::int16_t dirY[8][17][9]{};
};

// Fills the tables: knight jumps (directions 1..8, clockwise from one file
// toward a and two ranks up), bishop and rook slides (1..4 each), the queen
// (bishop's 1..4, rook's as 5..8), the king (the queen's at step 1) and the
// attack probe (queen's 1..8 with every step, knight's as 9..16).
constexpr void initRayTables(RayTables& rays) {
  rays = RayTables{};
  // Knight jumps, direction by direction.
  constexpr int knightX[9] = {0, -1, 1, 2, 2, 1, -1, -2, -2};
  constexpr int knightY[9] = {0, -2, -2, -1, 1, 2, 2, 1, -1};
  for (int d = 1; d <= 8; ++d) {
    rays.dirX[kKnight][d][1] = static_cast<std::int16_t>(knightX[d]);
    rays.dirY[kKnight][d][1] = static_cast<std::int16_t>(knightY[d]);
  }
  // Bishop: toward a8, h8, h1, a1. Rook: toward rank 8, the h-file, rank 1, the a-file.
  constexpr int bishopX[5] = {0, -1, 1, 1, -1};
  constexpr int bishopY[5] = {0, -1, -1, 1, 1};
  constexpr int rookX[5] = {0, 0, 1, 0, -1};
  constexpr int rookY[5] = {0, -1, 0, 1, 0};
  for (int s = 1; s <= 8; ++s) {
    for (int d = 1; d <= 4; ++d) {
      rays.dirX[kBishop][d][s] = static_cast<std::int16_t>(bishopX[d] * s);
      rays.dirY[kBishop][d][s] = static_cast<std::int16_t>(bishopY[d] * s);
    }
  }
  for (int s = 1; s <= 8; ++s) {
    for (int d = 1; d <= 4; ++d) {
      rays.dirX[kRook][d][s] = static_cast<std::int16_t>(rookX[d] * s);
      rays.dirY[kRook][d][s] = static_cast<std::int16_t>(rookY[d] * s);
    }
  }
  for (int d = 1; d <= 4; ++d) {
    for (int s = 1; s <= 8; ++s) {
      rays.dirX[kQueen][d][s] = rays.dirX[kBishop][d][s];
      rays.dirY[kQueen][d][s] = rays.dirY[kBishop][d][s];
    }
  }
  for (int d = 1; d <= 4; ++d) {
    for (int s = 1; s <= 8; ++s) {
      rays.dirX[kQueen][d + 4][s] = rays.dirX[kRook][d][s];
      rays.dirY[kQueen][d + 4][s] = rays.dirY[kRook][d][s];
    }
  }
  for (int d = 1; d <= 8; ++d) {
    rays.dirX[kKing][d][1] = rays.dirX[kQueen][d][1];
    rays.dirY[kKing][d][1] = rays.dirY[kQueen][d][1];
  }
  for (int d = 1; d <= 8; ++d) {
    for (int s = 1; s <= 8; ++s) {
      rays.dirX[kAttackProbe][d][s] = rays.dirX[kQueen][d][s];
      rays.dirY[kAttackProbe][d][s] = rays.dirY[kQueen][d][s];
    }
  }
  for (int d = 1; d <= 8; ++d) {
    rays.dirX[kAttackProbe][d + 8][1] = rays.dirX[kKnight][d][1];
    rays.dirY[kAttackProbe][d + 8][1] = rays.dirY[kKnight][d][1];
  }
}

// The tables, filled at compile time and never changed.
inline constexpr RayTables kRayTables = [] {
  RayTables t;
  initRayTables(t);
  return t;
}();

inline constexpr const RayTables& rayTables() {
  return kRayTables;
}

}  // namespace qv

namespace qv::board_cells {

inline constexpr int kCellCount = 100;

inline constexpr int cellOf(int x, int y) {
  return y * 10 + x;
}

using qv::onBoard;

// Step 1 of the directions 1..8 of a piece type in a ray table, as 0..7.
inline constexpr std::array<int, 8> firstSteps(const std::int16_t (&table)[8][17][9], int type) {
  std::array<int, 8> d{};
  for (int i = 0; i < 8; ++i) d[static_cast<unsigned>(i)] = table[type][i + 1][1];
  return d;
}

// The queen's directions: diagonals toward a8, h8, h1, a1, then orthogonals
// toward rank 8, the h-file, rank 1, the a-file. The bishop uses 0..3, the
// rook 4..7.
inline constexpr std::array<int, 8> kLineDx = firstSteps(kRayTables.dirX, kQueen);
inline constexpr std::array<int, 8> kLineDy = firstSteps(kRayTables.dirY, kQueen);
inline constexpr int kFirstDiagonal = 0;
inline constexpr int kFirstOrthogonal = 4;

// The knight's jumps, in the same order as its ray table directions.
inline constexpr std::array<int, 8> kKnightDx = firstSteps(kRayTables.dirX, kKnight);
inline constexpr std::array<int, 8> kKnightDy = firstSteps(kRayTables.dirY, kKnight);

// One ray of a square: the cells from the nearest outward.
struct Ray {
  std::uint8_t length = 0;
  std::array<std::uint8_t, 7> cells{};
};

// The cells of a fixed set of jumps from a square (knight or king).
struct Jumps {
  std::uint8_t count = 0;
  std::array<std::uint8_t, 8> cells{};
};

struct Tables {
  std::array<std::array<Ray, 8>, kCellCount> lines{};  // by cell, then queen direction
  std::array<Jumps, kCellCount> knight{};
  std::array<Jumps, kCellCount> king{};
  std::array<std::uint8_t, kCellCount> bit{};  // square number 0..63 of a cell
  std::array<std::uint8_t, kCellCount> x{};    // the cell's x and y
  std::array<std::uint8_t, kCellCount> y{};
  std::array<std::uint32_t, kCellCount> xy{};  // x | y << 16: two 16-bit fields in memory order
};

inline constexpr Tables buildTables() {
  Tables t;
  for (int y = 1; y <= 8; ++y) {
    for (int x = 1; x <= 8; ++x) {
      const int cell = cellOf(x, y);
      t.bit[static_cast<unsigned>(cell)] = static_cast<std::uint8_t>((y - 1) * 8 + (x - 1));
      t.x[static_cast<unsigned>(cell)] = static_cast<std::uint8_t>(x);
      t.y[static_cast<unsigned>(cell)] = static_cast<std::uint8_t>(y);
      t.xy[static_cast<unsigned>(cell)] =
          static_cast<std::uint32_t>(x) | static_cast<std::uint32_t>(y) << 16;
      for (int d = 0; d < 8; ++d) {
        Ray& ray = t.lines[static_cast<unsigned>(cell)][static_cast<unsigned>(d)];
        for (int s = 1; s <= 7; ++s) {
          const int tx = x + kLineDx[d] * s;
          const int ty = y + kLineDy[d] * s;
          if (!onBoard(tx, ty)) break;
          ray.cells[ray.length++] = static_cast<std::uint8_t>(cellOf(tx, ty));
        }
        Jumps& king = t.king[static_cast<unsigned>(cell)];
        if (onBoard(x + kLineDx[d], y + kLineDy[d])) {
          king.cells[king.count++] =
              static_cast<std::uint8_t>(cellOf(x + kLineDx[d], y + kLineDy[d]));
        }
        Jumps& knight = t.knight[static_cast<unsigned>(cell)];
        if (onBoard(x + kKnightDx[d], y + kKnightDy[d])) {
          knight.cells[knight.count++] =
              static_cast<std::uint8_t>(cellOf(x + kKnightDx[d], y + kKnightDy[d]));
        }
      }
    }
  }
  return t;
}

inline constexpr Tables kTables = buildTables();

// The file and row of a cell, as a move record holds them.
inline constexpr std::int16_t xOf(int cell) {
  return kTables.x[static_cast<unsigned>(cell)];
}
inline constexpr std::int16_t yOf(int cell) {
  return kTables.y[static_cast<unsigned>(cell)];
}

// A cell's square as a bit, and as a set holding that square alone.
inline constexpr int bitOfCell(int cell) {
  return kTables.bit[static_cast<unsigned>(cell)];
}
inline constexpr std::uint64_t setOfCell(int cell) {
  return std::uint64_t{1} << kTables.bit[static_cast<unsigned>(cell)];
}

}  // namespace qv::board_cells

// For a function that counts squares of sets at every step: on x86-64 GCC
// builds a second copy for processors with a population-count instruction
// (std::popcount is otherwise a library call there), chosen when the program
// starts. Code inlined into such a function shares its copies. A function
// template gets the copies only where it is defined before its first call in
// the file: a call that comes first makes the plain copy alone.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define QV_WITH_POPCOUNT __attribute__((target_clones("popcnt", "default")))
#else
#define QV_WITH_POPCOUNT
#endif

namespace qv::square_bits {

inline constexpr int bitOf(int x, int y) {
  return (y - 1) * 8 + (x - 1);
}
inline constexpr int xOf(int bit) {
  return (bit & 7) + 1;
}
inline constexpr int yOf(int bit) {
  return (bit >> 3) + 1;
}
inline constexpr std::uint64_t setOf(int bit) {
  return std::uint64_t{1} << bit;
}
// The cell of each bit, as a table: the generators read the cell of a bit
// at every move.
inline constexpr std::array<std::uint8_t, 64> kCellOfBit = [] {
  std::array<std::uint8_t, 64> cells{};
  for (int bit = 0; bit < 64; ++bit) {
    cells[static_cast<unsigned>(bit)] =
        static_cast<std::uint8_t>(board_cells::cellOf(xOf(bit), yOf(bit)));
  }
  return cells;
}();
inline constexpr int cellOfBit(int bit) {
  return kCellOfBit[static_cast<unsigned>(bit)];
}

// Rows (y) and files (x) as sets.
inline constexpr std::uint64_t rowSet(int y) {
  return std::uint64_t{0xff} << ((y - 1) * 8);
}
inline constexpr std::uint64_t fileSet(int x) {
  return std::uint64_t{0x0101010101010101} << (x - 1);
}

// Directions 0, 1, 4 and 7 (toward a8, h8, rank 8, the a-file) run toward
// lower bits: the nearest square of a set along them is its highest bit, along
// the others its lowest.
inline constexpr bool towardLowerBits(int direction) {
  return direction == 0 || direction == 1 || direction == 4 || direction == 7;
}

// No square lies in two of these relations to another, so one index says
// which of the eight queen directions or knight jumps leads from one square
// to another (kNoRelation for none).
inline constexpr std::uint8_t kNoRelation = 0xff;

// The squares of a jump table from one square (knight or king), in the order
// of the ray tables' directions.
struct Jumps {
  std::uint8_t count = 0;
  std::array<std::uint8_t, 8> bits{};
};

struct Tables {
  std::array<std::array<std::uint64_t, 8>, 64> ray{};  // by square, queen direction
  std::array<std::uint64_t, 64> lines{};               // the eight rays together
  std::array<std::uint64_t, 64> diagonals{};           // rays 0..3 together
  std::array<std::uint64_t, 64> orthogonals{};         // rays 4..7 together
  std::array<std::uint64_t, 64> knight{};
  std::array<std::uint64_t, 64> king{};
  std::array<std::uint64_t, 64> zone{};  // the square and its eight neighbours
  // The squares from which an enemy pawn attacks a square, as the king test
  // of each colour examines them: never the enemy's own back rank. By the
  // defending colour (kWhite, kBlack), then square.
  std::array<std::array<std::uint64_t, 64>, 2> pawnAttackers{};
  // Which direction (index 0..7) or jump (index 0..7) leads from a square to
  // another, in the order of the ray tables.
  std::array<std::array<std::uint8_t, 64>, 64> lineDirection{};
  std::array<std::array<std::uint8_t, 64>, 64> knightJump{};
  // x | y << 16: a move record's two 16-bit fields of the square, in memory
  // order on a little-endian machine.
  std::array<std::uint32_t, 64> xy{};
  std::array<Jumps, 64> knightJumps{};
  std::array<Jumps, 64> kingSteps{};
  // The file, the diagonal toward h1 and the diagonal toward a1 through a
  // square, the square itself left out (for lineAttacks).
  std::array<std::uint64_t, 64> fileLine{};
  std::array<std::uint64_t, 64> diagonalLine{};
  std::array<std::uint64_t, 64> antiDiagonalLine{};
  // The squares of its row a slider on file x - 1 (index 0..7) reaches, as
  // the bits 0..7 of the row, by the occupancy of files b..g (bits 0..5).
  std::array<std::array<std::uint8_t, 64>, 8> rowReach{};
};

inline constexpr Tables buildTables() {
  using namespace board_cells;
  Tables t{};
  for (auto& row : t.lineDirection) row.fill(kNoRelation);
  for (auto& row : t.knightJump) row.fill(kNoRelation);
  for (int y = 1; y <= 8; ++y) {
    for (int x = 1; x <= 8; ++x) {
      const int from = bitOf(x, y);
      t.xy[from] = static_cast<std::uint32_t>(x) | static_cast<std::uint32_t>(y) << 16;
      for (int d = 0; d < 8; ++d) {
        for (int s = 1; s <= 7; ++s) {
          const int tx = x + kLineDx[d] * s;
          const int ty = y + kLineDy[d] * s;
          if (!onBoard(tx, ty)) break;
          t.ray[from][d] |= setOf(bitOf(tx, ty));
          t.lineDirection[from][bitOf(tx, ty)] = static_cast<std::uint8_t>(d);
        }
        t.lines[from] |= t.ray[from][d];
        (d < 4 ? t.diagonals : t.orthogonals)[from] |= t.ray[from][d];
        if (onBoard(x + kLineDx[d], y + kLineDy[d])) {
          const int to = bitOf(x + kLineDx[d], y + kLineDy[d]);
          t.king[from] |= setOf(to);
          t.kingSteps[from].bits[t.kingSteps[from].count++] = static_cast<std::uint8_t>(to);
        }
        const int nx = x + kKnightDx[d];
        const int ny = y + kKnightDy[d];
        if (onBoard(nx, ny)) {
          t.knight[from] |= setOf(bitOf(nx, ny));
          t.knightJump[from][bitOf(nx, ny)] = static_cast<std::uint8_t>(d);
          t.knightJumps[from].bits[t.knightJumps[from].count++] =
              static_cast<std::uint8_t>(bitOf(nx, ny));
        }
      }
      t.zone[from] = t.king[from] | setOf(from);
      t.fileLine[from] = t.ray[from][4] | t.ray[from][6];
      t.diagonalLine[from] = t.ray[from][0] | t.ray[from][2];
      t.antiDiagonalLine[from] = t.ray[from][1] | t.ray[from][3];
      // Kept on purpose: a pawn on its own back rank attacks nothing.
      // A white king on (x, y) is attacked by black pawns on (x +- 1, y - 1)
      // when y - 1 > 1; a black king by white pawns on (x +- 1, y + 1) when
      // y + 1 < 8.
      for (int dx = -1; dx <= 1; dx += 2) {
        if (x + dx < 1 || x + dx > 8) continue;
        if (y - 1 > 1) t.pawnAttackers[kWhite][from] |= setOf(bitOf(x + dx, y - 1));
        if (y + 1 < 8) t.pawnAttackers[kBlack][from] |= setOf(bitOf(x + dx, y + 1));
      }
    }
  }
  for (int x = 0; x < 8; ++x) {
    for (int inner = 0; inner < 64; ++inner) {
      const int occupied = inner << 1;
      int reach = 0;
      for (int f = x + 1; f < 8; ++f) {
        reach |= 1 << f;
        if ((occupied >> f) & 1) break;
      }
      for (int f = x - 1; f >= 0; --f) {
        reach |= 1 << f;
        if ((occupied >> f) & 1) break;
      }
      t.rowReach[x][inner] = static_cast<std::uint8_t>(reach);
    }
  }
  return t;
}

inline constexpr Tables kTables = buildTables();

// The nearest square of a non-empty set of squares along direction d.
inline int nearest(std::uint64_t squares, int direction) {
  return towardLowerBits(direction) ? 63 - std::countl_zero(squares) : std::countr_zero(squares);
}

// The squares strictly between two squares of one line (`to` on a ray of
// `from`).
inline std::uint64_t between(int from, int to) {
  const int d = kTables.lineDirection[from][to];
  return kTables.ray[from][d] & ~kTables.ray[to][d] & ~setOf(to);
}

// The squares a slider on `from` reaches along direction d: the empty ones
// and the first occupied one.
inline std::uint64_t reach(int from, int direction, std::uint64_t occupied) {
  const std::uint64_t ray = kTables.ray[from][direction];
  const std::uint64_t blockers = ray & occupied;
  if (blockers == 0) return ray;
  return ray & ~kTables.ray[nearest(blockers, direction)][direction];
}

// The squares a slider on `from` reaches along one line (a file or a
// diagonal, `from` left out of it) in both directions: the squares up to and
// including the first occupied one on each side. Rows are bytes, so a byte
// swap turns the line round; subtracting the slider's bit from the occupied
// squares then runs up to the nearest one in each direction.
inline std::uint64_t lineReach(int from, std::uint64_t occupied, std::uint64_t line) {
  std::uint64_t forward = occupied & line;
  std::uint64_t reverse = __builtin_bswap64(forward);
  forward -= setOf(from);
  reverse -= setOf(from ^ 56);
  return (forward ^ __builtin_bswap64(reverse)) & line;
}

inline std::uint64_t rowReach(int from, std::uint64_t occupied) {
  const int shift = from & ~7;
  const unsigned inner = static_cast<unsigned>(occupied >> (shift + 1)) & 63u;
  return static_cast<std::uint64_t>(kTables.rowReach[from & 7][inner]) << shift;
}

// What a bishop, a rook on `from` reach: the four rays' reach together.
inline std::uint64_t diagonalReach(int from, std::uint64_t occupied) {
  return lineReach(from, occupied, kTables.diagonalLine[from]) |
         lineReach(from, occupied, kTables.antiDiagonalLine[from]);
}

inline std::uint64_t orthogonalReach(int from, std::uint64_t occupied) {
  return lineReach(from, occupied, kTables.fileLine[from]) | rowReach(from, occupied);
}

// The files (bit x - 1) that hold a square of the set.
inline constexpr unsigned filesOf(std::uint64_t v) {
  v |= v >> 32;
  v |= v >> 16;
  v |= v >> 8;
  return static_cast<unsigned>(v & 0xff);
}

}  // namespace qv::square_bits
