// Squares as bits of a 64-bit set, and the precomputed sets that the bit-set
// attack tests, generators and evaluation terms walk: for every square, the
// squares along each queen direction, the knight's and king's targets, the
// king zone and the squares a pawn attack on it comes from.
//
// The square (x, y) is bit (y - 1) * 8 + (x - 1), so counting up through the
// bits visits the squares in the white generator's scan order (rank 8 to
// rank 1, file a to h) and counting down in the black generator's. The
// directions are those of board_cells (the ray tables' order).
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "board/board.h"
#include "board/square_tables.h"

// For a function that counts squares of sets at every step: on x86-64 GCC
// builds a second copy for processors with a population-count instruction
// (std::popcount is otherwise a library call there), chosen when the program
// starts. Code inlined into such a function shares its copies.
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
inline constexpr int cellOfBit(int bit) {
  return board_cells::cellOf(xOf(bit), yOf(bit));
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
