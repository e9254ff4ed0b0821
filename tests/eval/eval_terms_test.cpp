// The positional terms, each on small positions with hand-counted values
// (black's point of view: plus is good for black).
#include <gtest/gtest.h>

#include "eval/eval_arithmetic.h"
#include "eval/evaluation.h"
#include "eval/king_terms.h"
#include "eval/pawn_structure.h"
#include "eval/piece_placement.h"
#include "eval/piece_values.h"
#include "support/board_fixtures.h"

namespace qv {
namespace {

// A placement with the castling states given as in board(1..4, 9).
Position withCastling(const char* placement, std::int16_t wk, std::int16_t wq, std::int16_t bk,
                      std::int16_t bq) {
  Position pos = test::positionFromPlacement(placement);
  pos.board.stateCell(state::whiteKingSideCastle) = wk;
  pos.board.stateCell(state::whiteQueenSideCastle) = wq;
  pos.board.stateCell(state::blackKingSideCastle) = bk;
  pos.board.stateCell(state::blackQueenSideCastle) = bq;
  return pos;
}

using Term = void (*)(const Position&, int, int&);

struct TermCase {
  const char* what;
  Position pos;
  int phase;
  int expected;
};

void expectTerm(Term term, const std::vector<TermCase>& cases) {
  for (const TermCase& c : cases) {
    int score = 0;
    term(c.pos, c.phase, score);
    EXPECT_EQ(score, c.expected) << c.what;
  }
}

void pawnTerm(const Position& pos, int phase, int& score) {
  pawnStructureTerm(pos, phase, score, score);
}

TEST(KingShelter, CastledKingsAndLostRights) {
  // Black keeps both rights (1, 1) so only white's part counts.
  expectTerm(
      kingShelterTerm,
      {
          {"g1 castled, f2 g2 h2 covered", withCastling("4k3/8/8/8/8/8/5PPP/6K1", 2, 0, 1, 1),
           kMiddleGame, -10},
          {"g2 empty", withCastling("4k3/8/8/8/8/8/5P1P/6K1", 2, 0, 1, 1), kMiddleGame, 0},
          {"f2 g2 h2 empty", withCastling("4k3/8/8/8/8/8/8/6K1", 2, 0, 1, 1), kMiddleGame, 20},
          {"any piece covers", withCastling("4k3/8/8/8/8/8/5nbr/6K1", 2, 0, 1, 1), kMiddleGame,
           -10},
          {"king moved after castling", withCastling("4k3/8/8/8/8/8/5PPP/7K", 0, 0, 1, 1),
           kMiddleGame, 15},
          {"black castled c8, b7 c7 d7 covered",
           withCastling("2k5/1ppp4/8/8/8/8/8/4K3", 1, 1, 0, 2), kMiddleGame, 10},
          {"black castled, d7 empty", withCastling("2k5/1pp5/8/8/8/8/8/4K3", 1, 1, 0, 2),
           kMiddleGame, 0},
          {"nothing in the end game", withCastling("4k3/8/8/8/8/8/8/6K1", 2, 0, 0, 0), kEndGame, 0},
      });
}

TEST(KingCentralisation, HalvesRoundToEvenAfterEachKing) {
  EXPECT_EQ(addHalvesRoundedToEven(10, 7), 14);
  EXPECT_EQ(addHalvesRoundedToEven(11, 7), 14);
  EXPECT_EQ(addHalvesRoundedToEven(-10, -7), -14);
  EXPECT_EQ(addHalvesRoundedToEven(0, -3), -2);
  EXPECT_EQ(addHalvesRoundedToEven(0, 8), 4);
  // White king in a corner (centre values 1 + 1: -1).
  expectTerm(kingCentralisationTerm,
             {
                 {"black king d5 adds 4", test::positionFromPlacement("8/8/8/3k4/8/8/8/K7"),
                  kEndGame, 4 - 1},
                 // d3: (4 + 3) / 2 = 3.5, rounded to 4 from 0; then 4 - 1.
                 {"black king d3", test::positionFromPlacement("8/8/8/8/8/3k4/8/K7"), kEndGame, 3},
                 {"not in the middle game", test::positionFromPlacement("8/8/8/3k4/8/8/8/K7"),
                  kMiddleGame, 0},
             });
  // The rounding depends on the running score: 10 + 3.5 and 11 + 3.5 both give 14.
  const Position d3 = test::positionFromPlacement("8/8/8/8/8/3k4/8/K7");
  for (int start : {10, 11}) {
    int score = start;
    kingCentralisationTerm(d3, kEndGame, score);
    EXPECT_EQ(score, 14 - 1) << start;
  }
}

TEST(QueenTropism, ClosenessToTheEnemyKingOutsideTheOpening) {
  const Position pos = test::positionFromPlacement("4k3/8/8/8/8/8/3q4/4K3");
  int score = 0;
  queenTropismTerm(pos, kMiddleGame, 4, 7, -kQueen, score);
  EXPECT_EQ(score, 12);
  score = 0;
  queenTropismTerm(pos, kOpening, 4, 7, -kQueen, score);
  EXPECT_EQ(score, 0);
  // A white queen on a1 against the black king on e8: 14 - 4 - 7.
  score = 0;
  queenTropismTerm(pos, kEndGame, 1, 8, kQueen, score);
  EXPECT_EQ(score, -3);
}

TEST(MinorPieces, KnightsBishopsAndDevelopment) {
  expectTerm(
      minorPieceTerm,
      {
          {"black knight d4", test::positionFromPlacement("7k/8/8/8/3n4/8/8/K7"), kMiddleGame, 8},
          {"black knight a1", test::positionFromPlacement("7k/8/8/8/8/8/8/n6K"), kMiddleGame, 2},
          // Next to the white king in the end game: 5 more.
          {"knight near the king", test::positionFromPlacement("7k/8/8/8/3n4/8/3K4/8"), kEndGame,
           13},
          // On its home rank in the middle game: 2 less (c8: 3 + 1 - 2).
          {"knight at home", test::positionFromPlacement("2n4k/8/8/8/8/8/8/K7"), kMiddleGame, 2},
          // In the opening: -4 undeveloped, centre value 4.
          {"knight at home, opening", test::positionFromPlacement("2n4k/8/8/8/8/8/8/K7"), kOpening,
           0},
          // A white bishop on a1 sees b2..g7 (6) and stops at h8's king:
          // in the middle game the black king's zone adds 2 for g7 and h8.
          {"white bishop on the long diagonal", test::positionFromPlacement("7k/8/8/8/8/8/8/B3K3"),
           kMiddleGame, -10},
          {"same bishop, opening", test::positionFromPlacement("7k/8/8/8/8/8/8/B3K3"), kOpening,
           -6 + 4},
      });
}

TEST(Rooks, MobilityZonesAndDoubledRooks) {
  expectTerm(rookTerm,
             {
                 // a1 rook: a2..a8 (7, a7 and a8 in the b8 king's zone: +4),
                 // b1..h1 (7).
                 {"open file to the king's zone",
                  test::positionFromPlacement("1k6/8/8/8/8/8/7K/R7"), kMiddleGame, -18},
                 {"nothing in the opening", test::positionFromPlacement("1k6/8/8/8/8/8/7K/R7"),
                  kOpening, 0},
                 // a1 and a2: each sees the other (+3, no empty-square count),
                 // a1: b1..h1 7 -> 10; a2: a3..a8 6, b2..g2 6, h2 the white
                 // king stops the ray (nothing) -> 15; a7 a8 in the b8 zone +4.
                 {"doubled rooks", test::positionFromPlacement("1k6/8/8/8/8/8/R6K/R7"), kMiddleGame,
                  -(10 + 15 + 4)},
                 // A black rook on h2, its seventh rank (+6): h3..h8 6; h1 1
                 // and in the g1 king's zone 2; g2..a2 7, g2 and f2 in the
                 // zone 4.
                 {"black rook on the seventh", test::positionFromPlacement("k7/8/8/8/8/8/7r/6K1"),
                  kMiddleGame, 6 + 3 + 11 + 6},
             });
}

TEST(PawnStructure, PassedAdvancedDoubledIsolated) {
  expectTerm(
      pawnTerm,
      {
          // e3 and d4 passed (+24, +20); e3 far advanced and protected
          // by d4 (-4 + 9).
          {"e3 protected by d4", test::positionFromPlacement("k7/8/8/8/3p4/4p3/8/7K"), kMiddleGame,
           24 + 20 - 4 + 9},
          // h3 passed (+24), far advanced without protection (-4); d4
          // passed (+20); both isolated (-10 each).
          {"h3 and d4", test::positionFromPlacement("k7/8/8/8/3p4/7p/8/K7"), kMiddleGame,
           24 - 4 + 20 - 10 - 10},
          // The scan beside the a-file reads column 0.
          {"passed a3", test::positionFromPlacement("k7/8/8/8/8/p7/8/7K"), kMiddleGame,
           24 - 4 - 10},
          // A white pawn on b2 stops it: (x+1, d+1) at d = 7 is b2.
          {"a3 not passed", test::positionFromPlacement("k7/8/8/8/8/p7/1P6/7K"), kMiddleGame,
           -4 - 10 + 10},
          // End game: advancement counts (a7: 2, a6: 3), doubled -17.
          {"two on a file", test::positionFromPlacement("k7/p7/p7/8/8/8/8/7K"), kEndGame,
           2 + 3 - 17},
          // Three: a5 is passed (y = 4: +16), doubled -18.
          {"three on a file", test::positionFromPlacement("k7/p7/p7/p7/8/8/8/7K"), kEndGame,
           2 + 3 + 4 + 16 - 18},
          // White pawns on the start squares in the opening: d2 e2 +8,
          // the c-, d- and e-pawns are not isolated.
          {"white centre pawns", test::positionFromPlacement("k7/8/8/8/8/8/2PPP3/7K"), kOpening, 8},
      });
}

TEST(PawnStructure, KingSidePawnsWhileCastlingIsPossible) {
  // Black may castle king-side: g5 (moved two squares or more) -6, and the
  // f- and h-files without a black pawn -6 each.
  const Position pos = withCastling("4k2r/6p1/8/8/8/8/8/4K3", 0, 0, 1, 0);
  int score = 0;
  pawnStructureTerm(pos, kMiddleGame, score, score);
  EXPECT_EQ(score, -6 - 6 - 10);  // g7 is isolated too
  const Position moved = withCastling("4k2r/8/8/6p1/8/8/8/4K3", 0, 0, 1, 0);
  score = 0;
  pawnStructureTerm(moved, kMiddleGame, score, score);
  // g5: passed (+16), the king-side push -6, files f and h -12, isolated -10.
  EXPECT_EQ(score, 16 - 6 - 12 - 10);
  score = 0;
  pawnStructureTerm(moved, kEndGame, score, score);
  EXPECT_EQ(score, 4 + 16);  // advancement and passed only
}

TEST(PawnStructure, HandsTheQueensToTheTropismTerm) {
  const Position pos = test::positionFromPlacement("4k3/8/8/8/8/8/3q4/4K3");
  int score = 0;
  int tropism = 0;
  pawnStructureTerm(pos, kMiddleGame, score, tropism);
  EXPECT_EQ(score, 0);
  EXPECT_EQ(tropism, 12);
}

}  // namespace
}  // namespace qv
