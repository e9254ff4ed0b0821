#include "eval/single_pass_terms.h"

#include <bit>

#include "eval/board_occupancy.h"

#include "eval/eval_arithmetic.h"
#include "eval/king_safety.h"
#include "eval/piece_values.h"
#include "eval/square_tables.h"

namespace qv {

namespace {

inline bool onBoard(int x, int y) {
  return static_cast<unsigned>(x - 1) < 8u && static_cast<unsigned>(y - 1) < 8u;
}

// Bits lo..hi (empty when lo > hi).
inline std::uint16_t rows(int lo, int hi) {
  if (lo > hi) return 0;
  return static_cast<std::uint16_t>(((1u << (hi + 1)) - 1u) & ~((1u << lo) - 1u));
}

using squares::kTables;

// The king zone of (kx, ky) as bits.
std::uint64_t zoneOf(int kx, int ky) {
  if (onBoard(kx, ky)) return kTables.zoneBits[ky * 10 + kx];
  std::uint64_t zone = 0;
  for (int y = ky - 1; y <= ky + 1; ++y) {
    for (int x = kx - 1; x <= kx + 1; ++x) {
      if (onBoard(x, y)) zone |= std::uint64_t{1} << ((y - 1) * 8 + (x - 1));
    }
  }
  return zone;
}

// The squares a ray from `cell` reaches: up to and including the first
// occupied one. `blocker` is that square's bit, or -1.
inline std::uint64_t reach(int cell, int d, std::uint64_t occupied, int& blocker) {
  const std::uint64_t ray = kTables.rayBits[cell][d];
  const std::uint64_t blockers = ray & occupied;
  if (blockers == 0) {
    blocker = -1;
    return ray;
  }
  blocker =
      squares::towardLowerBits(d) ? 63 - std::countl_zero(blockers) : std::countr_zero(blockers);
  return ray & ~kTables.rayBits[kTables.cellOfBit[blocker]][d];
}

// bishopMobility: every empty square reached 1, every square reached in the
// enemy king's zone 2 more (outside the opening).
int bishopCount(std::uint64_t occupied, bool zones, int x, int y, int kx, int ky) {
  const int cell = y * 10 + x;
  const std::uint64_t zone = zones ? zoneOf(kx, ky) : 0;
  int t = 0;
  for (int d = 0; d < 4; ++d) {
    int blocker = -1;
    const std::uint64_t r = reach(cell, d, occupied, blocker);
    t += squares::bitCount(r & ~occupied) + 2 * squares::bitCount(r & zone);
  }
  return t;
}

// rookMobility: every square reached 1 when empty or held by the other
// colour, 2 more in the enemy king's zone, 3 for a rook of the same colour.
int rookCount(const Board& b, std::uint64_t occupied, int x, int y, int code, int kx, int ky) {
  const int cell = y * 10 + x;
  const std::uint64_t zone = zoneOf(kx, ky);
  int t = 0;
  for (int d = 4; d < 8; ++d) {
    int blocker = -1;
    const std::uint64_t r = reach(cell, d, occupied, blocker);
    t += squares::bitCount(r & ~occupied) + 2 * squares::bitCount(r & zone);
    if (blocker >= 0) {
      const int c = b.cells[kTables.cellOfBit[blocker]];
      if ((c ^ code) < 0) ++t;
      if (c == code) t += 3;
    }
  }
  return t;
}

}  // namespace

int materialBalance(const Board& board, const Occupancy& occ) {
  const std::int16_t* cells = board.cells.data();
  int material = 0;
  for (std::uint64_t pieces = occ.white; pieces != 0; pieces &= pieces - 1) {
    const int bit = std::countr_zero(pieces);
    material -= pieceValue[static_cast<unsigned>(cells[(bit >> 3) * 10 + 10 + (bit & 7) + 1])];
  }
  for (std::uint64_t pieces = occ.black; pieces != 0; pieces &= pieces - 1) {
    const int bit = std::countr_zero(pieces);
    material += pieceValue[static_cast<unsigned>(-cells[(bit >> 3) * 10 + 10 + (bit & 7) + 1])];
  }
  return material;
}

void takeInventory(const Board& board, const Occupancy& occ, PieceInventory& inv) {
  const std::int16_t* cells = board.cells.data();
  std::uint64_t pieces = occ.white | occ.black;
  while (pieces != 0) {
    const int bit = std::countr_zero(pieces);
    pieces &= pieces - 1;
    const int x = (bit & 7) + 1;
    const int y = (bit >> 3) + 1;
    const int p = cells[y * 10 + x];
    const unsigned slot = static_cast<unsigned>(p + 6);
    if (p > 0) {
      if (p == kPawn) {
        inv.whitePawnRows[x] = static_cast<std::uint16_t>(inv.whitePawnRows[x] | (1u << y));
        ++inv.whitePawnsOnFile[x];
      }
    } else {
      if (p == -kPawn) {
        inv.blackPawnRows[x] = static_cast<std::uint16_t>(inv.blackPawnRows[x] | (1u << y));
        ++inv.blackPawnsOnFile[x];
      }
    }
    std::int16_t& n = inv.count[slot];
    if (n < PieceInventory::kMaxPerCode) {
      inv.squares[slot][n] = {static_cast<std::int8_t>(x), static_cast<std::int8_t>(y)};
      ++n;
    }
  }
}

void addPositionalTerms(const Position& pos, int phase, const Occupancy& occupancy,
                        const PieceInventory& inv, int& score) {
  const Board& b = pos.board;
  const std::uint64_t occupied = occupancy.white | occupancy.black;
  const int wkx = pos.whiteKingX;
  const int wky = pos.whiteKingY;
  const int bkx = pos.blackKingX;
  const int bky = pos.blackKingY;
  const auto pieces = [&inv](int code) {
    const unsigned slot = static_cast<unsigned>(code + 6);
    struct Range {
      const PieceInventory::Square* first;
      const PieceInventory::Square* last;
      const PieceInventory::Square* begin() const { return first; }
      const PieceInventory::Square* end() const { return last; }
    };
    return Range{inv.squares[slot], inv.squares[slot] + inv.count[slot]};
  };

  kingShelterTerm(pos, phase, score);

  // Knights and bishops.
  for (const auto& s : pieces(-kKnight)) {
    int t = centreValue(s.x) + centreValue(s.y);
    if (phase == kEndGame && absolute(wkx - s.x) < 3 && absolute(wky - s.y) < 3) t += 5;
    if (phase == kMiddleGame && s.y == 1) t -= 2;
    if (phase == kOpening && s.y == 1) t -= 4;
    score += t;
  }
  for (const auto& s : pieces(kKnight)) {
    int t = centreValue(s.x) + centreValue(s.y);
    if (phase == kEndGame && absolute(bkx - s.x) < 3 && absolute(bky - s.y) < 3) t += 5;
    if (phase == kMiddleGame && s.y == 8) t -= 2;
    if (phase == kOpening && s.y == 8) t -= 4;
    score -= t;
  }
  const bool zones = phase > kOpening;
  for (const auto& s : pieces(-kBishop)) {
    if (phase == kOpening && s.y == 1) score -= 4;
    score += bishopCount(occupied, zones, s.x, s.y, wkx, wky);
  }
  for (const auto& s : pieces(kBishop)) {
    if (phase == kOpening && s.y == 8) score += 4;
    score -= bishopCount(occupied, zones, s.x, s.y, bkx, bky);
  }

  // Pawns, and the queens met on the pawn term's scan.
  const bool blackMayCastleShort = b.stateCell(state::blackKingSideCastle) == 1;
  const bool whiteMayCastleShort = b.stateCell(state::whiteKingSideCastle) == 1;
  if (phase != kOpening) {
    for (const auto& s : pieces(-kQueen)) score += 14 - absolute(wkx - s.x) - absolute(wky - s.y);
    for (const auto& s : pieces(kQueen)) score -= 14 - absolute(bkx - s.x) - absolute(bky - s.y);
  }
  for (const auto& s : pieces(-kPawn)) {
    const int x = s.x;
    const int y = s.y;
    if (phase == kEndGame && y >= 2 && y <= 7) score += y;
    if (phase > kOpening && y > 3) {
      const bool blocked =
          (inv.whitePawnRows[x] & rows(y, 7)) != 0 ||
          ((inv.whitePawnRows[x - 1] | inv.whitePawnRows[x + 1]) & rows(y + 1, 8)) != 0;
      if (!blocked) score += 4 * y;
    }
    if (phase != kEndGame) {
      if (x > 5 && blackMayCastleShort && y > 3) score -= 6;
      if (y > 5) {
        score -= 4;
        if (x > 1 && x < 8 && (b(x - 1, y - 1) == -kPawn || b(x + 1, y - 1) == -kPawn)) score += 9;
      }
    }
  }
  for (const auto& s : pieces(kPawn)) {
    const int x = s.x;
    const int y = s.y;
    if (phase == kEndGame && y >= 2 && y <= 7) score += y - 9;
    if (phase > kOpening && y < 6) {
      const bool blocked =
          (inv.blackPawnRows[x] & rows(2, y)) != 0 ||
          ((inv.blackPawnRows[x - 1] | inv.blackPawnRows[x + 1]) & rows(1, y - 1)) != 0;
      if (!blocked) score -= 4 * (9 - y);
    }
    if (phase != kEndGame) {
      if (x > 5 && whiteMayCastleShort && y < 6) score += 6;
      if (y < 4) {
        score += 4;
        if (x > 1 && x < 8 && (b(x - 1, y + 1) == kPawn || b(x + 1, y + 1) == kPawn)) score -= 9;
      }
    }
  }
  if (phase == kOpening) {
    if (b(4, 2) == -kPawn) score -= 4;
    if (b(5, 2) == -kPawn) score -= 4;
    if (b(4, 7) == kPawn) score += 4;
    if (b(5, 7) == kPawn) score += 4;
  }
  const std::int8_t* blackFiles = inv.blackPawnsOnFile;
  const std::int8_t* whiteFiles = inv.whitePawnsOnFile;
  for (int x = 1; x <= 8; ++x) {
    if (blackFiles[x] > 1) score -= blackFiles[x] + 15;
    if (whiteFiles[x] > 1) score += whiteFiles[x] + 15;
  }
  if (phase != kEndGame) {
    for (int x = 6; x <= 8; ++x) {
      if (blackFiles[x] == 0 && blackMayCastleShort) score -= 6;
      if (whiteFiles[x] == 0 && whiteMayCastleShort) score += 6;
    }
    for (int x = 2; x <= 7; ++x) {
      if (blackFiles[x] > 0 && blackFiles[x - 1] == 0 && blackFiles[x + 1] == 0) score -= 10;
      if (whiteFiles[x] > 0 && whiteFiles[x - 1] == 0 && whiteFiles[x + 1] == 0) score += 10;
    }
    if (blackFiles[1] > 0 && blackFiles[2] == 0) score -= 10;
    if (blackFiles[8] > 0 && blackFiles[7] == 0) score -= 10;
    if (whiteFiles[1] > 0 && whiteFiles[2] == 0) score += 10;
    if (whiteFiles[8] > 0 && whiteFiles[7] == 0) score += 10;
  }

  // Rooks.
  if (phase != kOpening) {
    for (const auto& s : pieces(-kRook)) {
      score += rookCount(b, occupied, s.x, s.y, -kRook, wkx, wky) + (s.y == 7 ? 6 : 0);
    }
    for (const auto& s : pieces(kRook)) {
      score -= rookCount(b, occupied, s.x, s.y, kRook, bkx, bky) + (s.y == 2 ? 6 : 0);
    }
  }

  kingCentralisationTerm(pos, phase, score);
}

}  // namespace qv
