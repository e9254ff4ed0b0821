// Precomputed squares for walking the board quickly: for every square, the
// cells along each queen direction, the knight's and the king's targets, each
// in the order of the ray tables. Squares are cell indexes y * 10 + x.
#pragma once

#include <array>
#include <cstdint>

namespace qv::squares {

inline constexpr int cellOf(int x, int y) {
  return y * 10 + x;
}
inline constexpr int xOf(int cell) {
  return cell % 10;
}
inline constexpr int yOf(int cell) {
  return cell / 10;
}
inline constexpr bool onBoard(int x, int y) {
  return x >= 1 && x <= 8 && y >= 1 && y <= 8;
}

struct Step {
  int dx;
  int dy;
};

// Directions 1..8 of the queen (bishop's 1..4, then the rook's) and 1..8 of
// the knight, stored from 0.
inline constexpr Step kQueenSteps[8] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1},
                                        {0, -1},  {1, 0},  {0, 1}, {-1, 0}};
inline constexpr Step kKnightSteps[8] = {{-1, -2}, {1, -2}, {2, -1}, {2, 1},
                                         {1, 2},   {-1, 2}, {-2, 1}, {-2, -1}};

struct Ray {
  std::uint8_t length = 0;
  std::array<std::uint8_t, 7> cells{};
};

struct Targets {
  std::uint8_t count = 0;
  std::array<std::uint8_t, 8> cells{};
};

struct SquareTables {
  // For each cell and queen direction, the set of squares along the ray, as
  // bits (y - 1) * 8 + (x - 1); and the cell of each bit.
  std::array<std::array<std::uint64_t, 8>, 100> rayBits{};
  std::array<std::uint8_t, 64> cellOfBit{};
  // The square and its eight neighbours (a king's zone), as bits, by cell.
  std::array<std::uint64_t, 100> zoneBits{};

  // The file and row of each cell.
  std::array<std::uint8_t, 100> x{};
  std::array<std::uint8_t, 100> y{};
  // Indexed by cell (0..99); only the 64 squares are filled.
  std::array<std::array<Ray, 8>, 100> rays{};
  std::array<Targets, 100> knight{};
  std::array<Targets, 100> king{};
};

inline constexpr SquareTables makeSquareTables() {
  SquareTables t{};
  for (int cell = 0; cell < 100; ++cell) {
    t.x[cell] = static_cast<std::uint8_t>(cell % 10);
    t.y[cell] = static_cast<std::uint8_t>(cell / 10);
  }
  for (int y = 1; y <= 8; ++y) {
    for (int x = 1; x <= 8; ++x) {
      const int from = cellOf(x, y);
      t.cellOfBit[(y - 1) * 8 + (x - 1)] = static_cast<std::uint8_t>(from);
      for (int zy = y - 1; zy <= y + 1; ++zy) {
        for (int zx = x - 1; zx <= x + 1; ++zx) {
          if (onBoard(zx, zy)) t.zoneBits[from] |= std::uint64_t{1} << ((zy - 1) * 8 + (zx - 1));
        }
      }
      for (int d = 0; d < 8; ++d) {
        Ray& r = t.rays[from][d];
        int tx = x + kQueenSteps[d].dx;
        int ty = y + kQueenSteps[d].dy;
        while (onBoard(tx, ty)) {
          r.cells[r.length++] = static_cast<std::uint8_t>(cellOf(tx, ty));
          t.rayBits[from][d] |= std::uint64_t{1} << ((ty - 1) * 8 + (tx - 1));
          tx += kQueenSteps[d].dx;
          ty += kQueenSteps[d].dy;
        }
        const int kx = x + kQueenSteps[d].dx;
        const int ky = y + kQueenSteps[d].dy;
        if (onBoard(kx, ky)) {
          Targets& k = t.king[from];
          k.cells[k.count++] = static_cast<std::uint8_t>(cellOf(kx, ky));
        }
        const int nx = x + kKnightSteps[d].dx;
        const int ny = y + kKnightSteps[d].dy;
        if (onBoard(nx, ny)) {
          Targets& n = t.knight[from];
          n.cells[n.count++] = static_cast<std::uint8_t>(cellOf(nx, ny));
        }
      }
    }
  }
  return t;
}

inline constexpr SquareTables kTables = makeSquareTables();

// Directions 0, 1, 4 and 7 run toward lower bits: their nearest square is the
// highest bit of a set, the others' the lowest.
inline constexpr bool towardLowerBits(int direction) {
  return direction == 0 || direction == 1 || direction == 4 || direction == 7;
}

// The number of set bits (without relying on a popcount instruction).
inline constexpr int bitCount(std::uint64_t v) {
  v = v - ((v >> 1) & 0x5555555555555555ull);
  v = (v & 0x3333333333333333ull) + ((v >> 2) & 0x3333333333333333ull);
  v = (v + (v >> 4)) & 0x0f0f0f0f0f0f0f0full;
  return static_cast<int>((v * 0x0101010101010101ull) >> 56);
}

}  // namespace qv::squares
