// Per-square tables of the cells a piece reaches, built at compile time from
// the same directions as the ray tables, so that the generators and attack
// tests walk cell indices instead of testing bounds at every step.
//
// Cells are indices into Board::cells (y * 10 + x). Only the 64 squares
// (x, y = 1..8) have entries; every list holds on-board cells only, in the
// direction and step order of the ray tables.
#pragma once

#include <array>
#include <cstdint>

namespace qv::board_cells {

inline constexpr int kCellCount = 100;

inline constexpr int cellOf(int x, int y) {
  return y * 10 + x;
}

using qv::onBoard;

// The queen's directions 1..8 (ray table order): diagonals toward a8, h8, h1,
// a1, then orthogonals toward rank 8, the h-file, rank 1, the a-file. The
// bishop uses 0..3 of this array, the rook 4..7.
inline constexpr int kLineDx[8] = {-1, 1, 1, -1, 0, 1, 0, -1};
inline constexpr int kLineDy[8] = {-1, -1, 1, 1, -1, 0, 1, 0};
inline constexpr int kFirstDiagonal = 0;
inline constexpr int kFirstOrthogonal = 4;

// The knight's directions 1..8.
inline constexpr int kKnightDx[8] = {-1, 1, 2, 2, 1, -1, -2, -2};
inline constexpr int kKnightDy[8] = {-2, -2, -1, 1, 2, 2, 1, -1};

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

inline constexpr std::uint64_t bitOf(int cell) {
  return std::uint64_t{1} << kTables.bit[static_cast<unsigned>(cell)];
}

}  // namespace qv::board_cells
