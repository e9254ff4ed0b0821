#include "eval/single_pass_terms.h"

#include <bit>

#include "board/geometry.h"
#include "eval/eval_arithmetic.h"
#include "eval/king_terms.h"
#include "eval/pawn_masks.h"
#include "eval/piece_values.h"

namespace qv {

namespace {

using square_bits::fileSet;
using square_bits::kTables;
using square_bits::rowSet;
using square_bits::xOf;
using square_bits::yOf;

// Rows lo..hi together.
inline constexpr std::uint64_t rows(int lo, int hi) {
  std::uint64_t set = 0;
  for (int y = lo; y <= hi; ++y) set |= rowSet(y);
  return set;
}

constexpr std::uint64_t kRows2To7 = rows(2, 7);
constexpr std::uint64_t kRows4To8 = rows(4, 8);
constexpr std::uint64_t kRows1To5 = rows(1, 5);
constexpr std::uint64_t kRows6To8 = rows(6, 8);
constexpr std::uint64_t kRows1To3 = rows(1, 3);
constexpr std::uint64_t kKingSideFiles = fileSet(6) | fileSet(7) | fileSet(8);
constexpr std::uint64_t kInnerFiles = ~(fileSet(1) | fileSet(8));
constexpr unsigned kKingSideFileBits = 0xe0;

// Visits the squares of a set, lowest bit first.
template <typename F>
inline void forEachSquare(std::uint64_t set, F&& f) {
  while (set != 0) {
    f(std::countr_zero(set));
    set &= set - 1;
  }
}

// The king zone of (kx, ky), also for king squares off the board.
std::uint64_t zoneOf(int kx, int ky) {
  if (onBoard(kx, ky)) return kTables.zone[square_bits::bitOf(kx, ky)];
  std::uint64_t zone = 0;
  for (int y = ky - 1; y <= ky + 1; ++y) {
    for (int x = kx - 1; x <= kx + 1; ++x) {
      if (onBoard(x, y)) zone |= square_bits::setOf(square_bits::bitOf(x, y));
    }
  }
  return zone;
}

// bishopMobility: every empty square reached 1, every square reached in the
// enemy king's zone (empty outside the opening) 2 more.
inline int bishopCount(int bit, std::uint64_t occupied, std::uint64_t zone) {
  const std::uint64_t r = square_bits::diagonalReach(bit, occupied);
  const std::uint64_t inZone = r & zone;
  return std::popcount(r & ~occupied) + (inZone != 0 ? 2 * std::popcount(inZone) : 0);
}

// rookMobility: every square reached 1 when empty or held by the other
// colour, 2 more in the enemy king's zone, 3 for a rook of the same colour.
inline int rookCount(int bit, std::uint64_t occupied, std::uint64_t own, std::uint64_t ownRooks,
                     std::uint64_t zone) {
  const std::uint64_t r = square_bits::orthogonalReach(bit, occupied);
  const std::uint64_t inZone = r & zone;
  const std::uint64_t rooks = r & ownRooks;
  return std::popcount(r & ~own) + (inZone != 0 ? 2 * std::popcount(inZone) : 0) +
         (rooks != 0 ? 3 * std::popcount(rooks) : 0);
}

// The knight's centre value with its phase's adjustments, for the knight on
// (x, y) whose enemy king stands on (kx, ky) and whose back rank is `home`.
inline int knightValue(int phase, int x, int y, int kx, int ky, int home) {
  int t = centreValue(x) + centreValue(y);
  if (phase == kEndGame && absolute(kx - x) < 3 && absolute(ky - y) < 3) t += 5;
  if (phase == kMiddleGame && y == home) t -= 2;
  if (phase == kOpening && y == home) t -= 4;  // undeveloped
  return t;
}

// Pawns of the set with another pawn of the set on a higher row of their
// file (each file with n pawns has n - 1 of them).
inline std::uint64_t pawnsBeforeAnother(std::uint64_t pawns) {
  std::uint64_t above = pawns >> 8;
  above |= above >> 8;
  above |= above >> 16;
  above |= above >> 32;
  return pawns & above;
}

// The doubled-pawn penalty of one colour: n + 15 for each file with n > 1
// pawns.
inline int doubledPenalty(std::uint64_t pawns) {
  const std::uint64_t extra = pawnsBeforeAnother(pawns);
  if (extra == 0) return 0;
  return std::popcount(extra) + 16 * std::popcount(square_bits::filesOf(extra));
}

// Files holding pawns with no pawn of the same colour on a neighbouring file.
inline unsigned isolatedFiles(unsigned files) {
  return files & ~(files << 1) & ~(files >> 1) & 0xffu;
}

}  // namespace

int materialBalance(const PieceSets& sets) {
  int material = 0;
  for (int type = kPawn; type <= kKing; ++type) {
    material += pieceValue[static_cast<unsigned>(type)] *
                (std::popcount(sets.of[kBlack][type]) - std::popcount(sets.of[kWhite][type]));
  }
  return material;
}

// The terms count squares of sets at every step.
QV_WITH_POPCOUNT
void addPositionalTerms(const Position& pos, int phase, const PieceSets& sets, int& score) {
  const Board& b = pos.board;
  const std::uint64_t white = sets.of[kWhite][0];
  const std::uint64_t black = sets.of[kBlack][0];
  const std::uint64_t occupied = white | black;
  const int wkx = pos.whiteKingX;
  const int wky = pos.whiteKingY;
  const int bkx = pos.blackKingX;
  const int bky = pos.blackKingY;

  kingShelterTerm(pos, phase, score);

  // Knights and bishops.
  forEachSquare(sets.of[kBlack][kKnight],
                [&](int bit) { score += knightValue(phase, xOf(bit), yOf(bit), wkx, wky, 1); });
  forEachSquare(sets.of[kWhite][kKnight],
                [&](int bit) { score -= knightValue(phase, xOf(bit), yOf(bit), bkx, bky, 8); });
  const bool outsideOpening = phase > kOpening;
  // The kings' zones, which the bishops (outside the opening) and the rooks
  // look at.
  const std::uint64_t whiteKingZone = outsideOpening ? zoneOf(wkx, wky) : 0;
  const std::uint64_t blackKingZone = outsideOpening ? zoneOf(bkx, bky) : 0;
  forEachSquare(sets.of[kBlack][kBishop], [&](int bit) {
    if (phase == kOpening && yOf(bit) == 1) score -= 4;
    score += bishopCount(bit, occupied, whiteKingZone);
  });
  forEachSquare(sets.of[kWhite][kBishop], [&](int bit) {
    if (phase == kOpening && yOf(bit) == 8) score += 4;
    score -= bishopCount(bit, occupied, blackKingZone);
  });

  // The queens met on the pawn term's scan.
  if (outsideOpening) {
    forEachSquare(sets.of[kBlack][kQueen], [&](int bit) {
      score += 14 - absolute(wkx - xOf(bit)) - absolute(wky - yOf(bit));
    });
    forEachSquare(sets.of[kWhite][kQueen], [&](int bit) {
      score -= 14 - absolute(bkx - xOf(bit)) - absolute(bky - yOf(bit));
    });
  }

  // Pawns.
  const std::uint64_t blackPawns = sets.of[kBlack][kPawn];
  const std::uint64_t whitePawns = sets.of[kWhite][kPawn];
  const bool blackMayCastleShort = b.stateCell(state::blackKingSideCastle) == 1;
  const bool whiteMayCastleShort = b.stateCell(state::whiteKingSideCastle) == 1;
  if (phase == kEndGame) {
    // Advancement: the rank counted from the pawn's own side.
    forEachSquare(blackPawns & kRows2To7, [&](int bit) { score += yOf(bit); });
    forEachSquare(whitePawns & kRows2To7, [&](int bit) { score += yOf(bit) - 9; });
  }
  if (outsideOpening) {
    const auto& blockers = pawn_masks::kTables.passedBlockers;
    forEachSquare(blackPawns & kRows4To8, [&](int bit) {
      if ((blockers[kBlack][bit] & whitePawns) == 0) score += 4 * yOf(bit);
    });
    forEachSquare(whitePawns & kRows1To5, [&](int bit) {
      if ((blockers[kWhite][bit] & blackPawns) == 0) score -= 4 * (9 - yOf(bit));
    });
  }
  if (phase != kEndGame) {
    if (blackMayCastleShort) score -= 6 * std::popcount(blackPawns & kKingSideFiles & kRows4To8);
    if (whiteMayCastleShort) score += 6 * std::popcount(whitePawns & kKingSideFiles & kRows1To5);
    // Far-advanced pawns, protected by a pawn beside and behind them (never
    // on the a- and h-files).
    const std::uint64_t blackFar = blackPawns & kRows6To8;
    if (blackFar != 0) {
      const std::uint64_t guarded = (blackPawns << 9) | (blackPawns << 7);
      score += -4 * std::popcount(blackFar) + 9 * std::popcount(blackFar & guarded & kInnerFiles);
    }
    const std::uint64_t whiteFar = whitePawns & kRows1To3;
    if (whiteFar != 0) {
      const std::uint64_t guarded = (whitePawns >> 9) | (whitePawns >> 7);
      score += 4 * std::popcount(whiteFar) - 9 * std::popcount(whiteFar & guarded & kInnerFiles);
    }
  }
  if (phase == kOpening) {
    if (b(4, 2) == -kPawn) score -= 4;
    if (b(5, 2) == -kPawn) score -= 4;
    if (b(4, 7) == kPawn) score += 4;
    if (b(5, 7) == kPawn) score += 4;
  }
  score -= doubledPenalty(blackPawns);
  score += doubledPenalty(whitePawns);
  if (phase != kEndGame) {
    const unsigned blackFiles = square_bits::filesOf(blackPawns);
    const unsigned whiteFiles = square_bits::filesOf(whitePawns);
    if (blackMayCastleShort) score -= 6 * std::popcount(~blackFiles & kKingSideFileBits);
    if (whiteMayCastleShort) score += 6 * std::popcount(~whiteFiles & kKingSideFileBits);
    score -= 10 * std::popcount(isolatedFiles(blackFiles));
    score += 10 * std::popcount(isolatedFiles(whiteFiles));
  }

  // Rooks.
  if (outsideOpening) {
    const std::uint64_t blackRooks = sets.of[kBlack][kRook];
    const std::uint64_t whiteRooks = sets.of[kWhite][kRook];
    forEachSquare(blackRooks, [&](int bit) {
      score += rookCount(bit, occupied, black, blackRooks, whiteKingZone) + (yOf(bit) == 7 ? 6 : 0);
    });
    forEachSquare(whiteRooks, [&](int bit) {
      score -= rookCount(bit, occupied, white, whiteRooks, blackKingZone) + (yOf(bit) == 2 ? 6 : 0);
    });
  }

  kingCentralisationTerm(pos, phase, score);
}

}  // namespace qv
