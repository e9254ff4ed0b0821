/*
 * Scores the pawns in two steps: one scan of the board judges each square and tallies pawns per
 * file, then the finished tallies give the doubled, missing and isolated pawns. Black pawns
 * advance towards row 8 and white ones towards row 1, so the rules come in pairs with mirrored
 * rows and opposite signs. Queens met on the scan are passed to queenTropismTerm with their own
 * total.
 */
#include "eval/pawn_structure.h"

#include <array>

#include "eval/king_terms.h"
#include "eval/piece_values.h"

namespace qv {

namespace {

// Neighbouring files are checked from one row ahead, so an enemy pawn directly beside does not
// block. Edge pawns read files 0 and 9, which must not hold a pawn code.
bool isBlackPassed(const Board& b, int x, int y) {
  for (int d = y; d <= 7; ++d) {
    if (b(x - 1, d + 1) == kPawn || b(x, d) == kPawn || b(x + 1, d + 1) == kPawn) return false;
  }
  return true;
}

// A pawn on row 1 skips the loop and counts as passed.
bool isWhitePassed(const Board& b, int x, int y) {
  for (int d = y; d >= 2; --d) {
    if (b(x - 1, d - 1) == -kPawn || b(x, d) == -kPawn || b(x + 1, d - 1) == -kPawn) return false;
  }
  return true;
}

}  // namespace

void pawnStructureTerm(const Position& pos, int gamePhase, int& score, int& tropismScore) {
  const Board& b = pos.board;
  if (gamePhase == kEndGame) {
    for (int y = 2; y <= 7; ++y) {
      for (int x = 1; x <= 8; ++x) {
        if (b(x, y) == -kPawn) score += y;
        // A white pawn on row 2 gives -7, mirroring the +7 of a black pawn on row 7.
        if (b(x, y) == kPawn) score += y - 9;
      }
    }
  }
  std::array<int, 10> blackPawnsOnFile{};
  std::array<int, 10> whitePawnsOnFile{};
  const bool blackMayCastleShort = b.stateCell(state::blackKingSideCastle) == 1;
  const bool whiteMayCastleShort = b.stateCell(state::whiteKingSideCastle) == 1;
  for (int y = 1; y <= 8; ++y) {
    for (int x = 1; x <= 8; ++x) {
      const int p = b(x, y);
      if (p == -kPawn) ++blackPawnsOnFile[static_cast<unsigned>(x)];
      if (p == kPawn) ++whitePawnsOnFile[static_cast<unsigned>(x)];
      if (p == kQueen || p == -kQueen) queenTropismTerm(pos, gamePhase, x, y, p, tropismScore);
      if (gamePhase > kOpening) {
        if (p == -kPawn && y > 3 && isBlackPassed(b, x, y)) score += 4 * y;
        if (p == kPawn && y < 6 && isWhitePassed(b, x, y)) score -= 4 * (9 - y);
      }
      if (gamePhase != kEndGame && x > 5) {
        if (blackMayCastleShort && p == -kPawn && y > 3) score -= 6;
        if (whiteMayCastleShort && p == kPawn && y < 6) score += 6;
      }
      // Fixing x to 4 makes each check run once per scan, although it reads files 4 and 5.
      if (gamePhase == kOpening && x == 4) {
        if (y == 2) {
          if (b(4, 2) == -kPawn) score -= 4;
          if (b(5, 2) == -kPawn) score -= 4;
        }
        if (y == 7) {
          if (b(4, 7) == kPawn) score += 4;
          if (b(5, 7) == kPawn) score += 4;
        }
      }
      if (gamePhase != kEndGame) {
        if (p == -kPawn && y > 5) {
          score -= 4;
          // One supporter turns the -4 into a net +5; a second adds nothing, and edge files keep
          // the -4.
          if (x > 1 && x < 8 && (b(x - 1, y - 1) == -kPawn || b(x + 1, y - 1) == -kPawn)) {
            score += 9;
          }
        }
        if (p == kPawn && y < 4) {
          score += 4;
          if (x > 1 && x < 8 && (b(x - 1, y + 1) == kPawn || b(x + 1, y + 1) == kPawn)) {
            score -= 9;
          }
        }
      }
    }
  }
  for (int x = 1; x <= 8; ++x) {
    const int blackCount = blackPawnsOnFile[static_cast<unsigned>(x)];
    const int whiteCount = whitePawnsOnFile[static_cast<unsigned>(x)];
    // Two pawns on a file cost 17, three cost 18.
    if (blackCount > 1) score -= blackCount + 15;
    if (whiteCount > 1) score += whiteCount + 15;
    if (gamePhase != kEndGame && x > 5) {
      if (blackCount == 0 && blackMayCastleShort) score -= 6;
      if (whiteCount == 0 && whiteMayCastleShort) score += 6;
    }
  }
  if (gamePhase == kEndGame) return;
  // The penalty is per file, so doubled isolated pawns pay it once; files 1 and 8 have a single
  // neighbour and follow below.
  for (int x = 2; x <= 7; ++x) {
    const unsigned f = static_cast<unsigned>(x);
    if (blackPawnsOnFile[f] > 0 && blackPawnsOnFile[f - 1] == 0 && blackPawnsOnFile[f + 1] == 0) {
      score -= 10;
    }
    if (whitePawnsOnFile[f] > 0 && whitePawnsOnFile[f - 1] == 0 && whitePawnsOnFile[f + 1] == 0) {
      score += 10;
    }
  }
  if (blackPawnsOnFile[1] > 0 && blackPawnsOnFile[2] == 0) score -= 10;
  if (blackPawnsOnFile[8] > 0 && blackPawnsOnFile[7] == 0) score -= 10;
  if (whitePawnsOnFile[1] > 0 && whitePawnsOnFile[2] == 0) score += 10;
  if (whitePawnsOnFile[8] > 0 && whitePawnsOnFile[7] == 0) score += 10;
}

}  // namespace qv
