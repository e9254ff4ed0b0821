/*
 * Runs move generation and the trial moves on small hand-made positions and compares the results
 * with hand-written expectations. Most tests turn the generated list into move texts, then compare
 * the whole list, the moves of one square, or the presence of a single move. The list comparisons
 * are sensitive to order, so a generator that finds the same moves in another sequence fails.
 * Squares are (x, y) with x 1 to 8 for files a to h and y 1 for rank 8 down to y 8 for rank 1, so
 * White's pawns advance towards smaller y.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "board/attacks.h"
#include "board/fen.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/notation.h"
#include "board/trial_moves.h"
#include "support/board_fixtures.h"

namespace qv {
namespace {

using Texts = std::vector<std::string>;

// The position is a mutable reference that generation works on directly, so a caller can check
// afterwards what it left behind.
Texts generated(Position& pos, int side) {
  MoveList moves;
  generateMoves(pos, side, moves);
  return test::moveTexts(moves);
}

// Keeps the generator's order, so comparing the result also checks the sequence. It is empty when
// the piece on that square has no legal move.
Texts movesFrom(const Texts& all, std::string_view square) {
  Texts out;
  for (const auto& t : all) {
    if (t.substr(0, 2) == square) out.push_back(t);
  }
  return out;
}

bool contains(const Texts& all, std::string_view move) {
  return std::find(all.begin(), all.end(), move) != all.end();
}

TEST(MoveGeneration, StartPositionOrderForBothColours) {
  Position pos;
  pos.board = startBoard();
  findKings(pos);
  const Position before = pos;
  // White's squares are scanned with y and then x ascending, Black's with both descending. Each
  // black move is therefore the white one turned by half a board: a2a4 becomes h7h5, and b1a3
  // becomes g8h6.
  EXPECT_EQ(generated(pos, kWhite), (Texts{"a2a4", "a2a3", "b2b4", "b2b3", "c2c4", "c2c3", "d2d4",
                                           "d2d3", "e2e4", "e2e3", "f2f4", "f2f3", "g2g4", "g2g3",
                                           "h2h4", "h2h3", "b1a3", "b1c3", "g1f3", "g1h3"}));
  EXPECT_EQ(generated(pos, kBlack), (Texts{"h7h5", "h7h6", "g7g5", "g7g6", "f7f5", "f7f6", "e7e5",
                                           "e7e6", "d7d5", "d7d6", "c7c5", "c7c6", "b7b5", "b7b6",
                                           "a7a5", "a7a6", "g8h6", "g8f6", "b8c6", "b8a6"}));
  EXPECT_EQ(pos, before);
}

TEST(MoveGeneration, RecordsCarryTheCapturedCodeAndKind) {
  // e1 king, b7 pawn with a black rook on a8; black king far away.
  Position pos = test::positionFromPlacement("r7/1P6/8/8/8/8/8/4K2k");
  MoveList moves;
  generateWhiteMoves(pos, moves);
  Texts pawn = movesFrom(test::moveTexts(moves), "b7");
  EXPECT_EQ(pawn, (Texts{"b7b8q", "b7b8r", "b7b8b", "b7b8n", "b7a8q", "b7a8r", "b7a8b", "b7a8n"}));
  int seen = 0;
  for (int i = 1; i <= moves.count; ++i) {
    const MoveRecord& r = moves[i];
    if (r.fromX != 2) continue;
    // Each target square gets four records, with codes 6, 5, 4, 3 for queen, rook, bishop and
    // knight. The fifth record, the first one onto a8, starts again at 6.
    EXPECT_EQ(r.specialCode, 6 - seen % 4);
    // The captured code keeps the sign of the board cell, so a black rook is negative; the push to
    // b8 records 0.
    EXPECT_EQ(r.captured, r.toX == 1 ? -kRook : 0);
    ++seen;
  }
  EXPECT_EQ(seen, 8);
  // Records are counted from 1, and slot 0 must stay a default record.
  EXPECT_EQ(moves[0], MoveRecord{});
}

TEST(MoveGeneration, EnPassantOnlyRightAfterTheDoubleStep) {
  Position pos = test::positionFromPlacement("4k3/3p4/8/2P1P3/8/8/8/4K3");
  // Played through makeMove so that the last-move cells describe the double step, which is what en
  // passant depends on.
  makeMove(pos, Move{4, 2, 4, 4, 0});  // d7-d5
  MoveList moves;
  generateWhiteMoves(pos, moves);
  const Texts texts = test::moveTexts(moves);
  EXPECT_EQ(movesFrom(texts, "c5"), (Texts{"c5d6", "c5c6"}));
  EXPECT_EQ(movesFrom(texts, "e5"), (Texts{"e5d6", "e5e6"}));
  for (int i = 1; i <= moves.count; ++i) {
    // The capture lands on d6, (4, 3), which is empty; the record must still name the pawn taken
    // on d5.
    if (moves[i].toX == 4 && moves[i].toY == 3) {
      EXPECT_EQ(moves[i].specialCode, kEnPassant);
      EXPECT_EQ(moves[i].captured, -kPawn);
    }
  }
  // One quiet move by each side replaces the remembered double step and gives White the turn
  // again, with both pawns still side by side.
  makeMove(pos, Move{5, 8, 4, 8, 0});  // Ke1-d1
  makeMove(pos, Move{5, 1, 4, 1, 0});  // Ke8-d8
  EXPECT_EQ(movesFrom(generated(pos, kWhite), "e5"), (Texts{"e5e6"}));
}

TEST(MoveGeneration, BlackEnPassantAndPromotions) {
  Position pos = test::positionFromPlacement("4k3/8/8/8/5p2/8/4P1p1/K6R");
  makeMove(pos, Move{5, 7, 5, 5, 0});  // e2-e4
  MoveList moves;
  generateBlackMoves(pos, moves);
  const Texts texts = test::moveTexts(moves);
  EXPECT_EQ(movesFrom(texts, "f4"), (Texts{"f4e3", "f4f3"}));
  EXPECT_EQ(movesFrom(texts, "g2"),
            (Texts{"g2g1q", "g2g1r", "g2g1b", "g2g1n", "g2h1q", "g2h1r", "g2h1b", "g2h1n"}));
  for (int i = 1; i <= moves.count; ++i) {
    // The pawn from f4 reaches file e only by taking en passant on e3, so this picks out that
    // record.
    if (moves[i].fromX == 6 && moves[i].toX == 5) {
      EXPECT_EQ(moves[i].specialCode, kEnPassant);
      EXPECT_EQ(moves[i].captured, kPawn);
    }
  }
}

// The expected flags are for the side to move in the FEN, which also decides whether the e1 or e8
// texts are looked up.
struct CastlingCase {
  const char* name;
  const char* fen;
  bool kingSide;
  bool queenSide;
};

// A failing case is shown by its name and position, not by its bytes.
void PrintTo(const CastlingCase& c, std::ostream* out) {
  *out << c.name << " (" << c.fen << ')';
}

class CastlingTest : public ::testing::TestWithParam<CastlingCase> {};

TEST_P(CastlingTest, OfferedExactlyWhenAllowed) {
  const CastlingCase& c = GetParam();
  int side = kWhite;
  Position pos = test::positionFromFen(c.fen, &side);
  const Texts texts = generated(pos, side);
  const bool white = side == kWhite;
  EXPECT_EQ(contains(texts, white ? "e1g1" : "e8g8"), c.kingSide);
  EXPECT_EQ(contains(texts, white ? "e1c1" : "e8c8"), c.queenSide);
}

// Only the king's path has to be free of attack: a rook on f8 bars e1-f1-g1 but not e1-d1-c1. A
// rook attacking b1 changes nothing because the king never crosses it, while a knight standing
// there blocks the rook's way. The names become test names, so they must be unique and purely
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Cases, CastlingTest,
    ::testing::Values(
        CastlingCase{"BothWays", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", true, true},
        CastlingCase{"NotOutOfCheck", "4k3/4r3/8/8/8/8/8/R3K2R w KQ - 0 1", false, false},
        CastlingCase{"NotThroughF1", "4kr2/8/8/8/8/8/8/R3K2R w KQ - 0 1", false, true},
        CastlingCase{"NotOntoG1", "4k1r1/8/8/8/8/8/8/R3K2R w KQ - 0 1", false, true},
        CastlingCase{"NotThroughD1", "3rk3/8/8/8/8/8/8/R3K2R w KQ - 0 1", true, false},
        CastlingCase{"NotOntoC1", "2r1k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", true, false},
        CastlingCase{"B1AttackedIsAllowed", "1r2k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", true, true},
        CastlingCase{"B1OccupiedIsNot", "4k3/8/8/8/8/8/8/RN2K2R w KQ - 0 1", true, false},
        CastlingCase{"RightLostByField", "4k3/8/8/8/8/8/8/R3K2R w K - 0 1", true, false},
        CastlingCase{"BlackBothWays", "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", true, true},
        CastlingCase{"BlackNotThroughF8", "r3k2r/8/8/8/8/8/8/R3KR2 b kq - 0 1", false, true},
        CastlingCase{"BlackB8Attacked", "r3k2r/8/8/8/8/8/8/1R2K3 b kq - 0 1", true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MoveGeneration, CastlingNeedsTheRookOnItsCorner) {
  // State 1 on both wings but no rook on h1: only the queen-side castle.
  Position pos = test::positionFromPlacement("4k3/8/8/8/8/8/8/R3K3");
  pos.board.stateCell(state::whiteKingSideCastle) = 1;
  pos.board.stateCell(state::whiteQueenSideCastle) = 1;
  const Texts texts = generated(pos, kWhite);
  EXPECT_FALSE(contains(texts, "e1g1"));
  EXPECT_TRUE(contains(texts, "e1c1"));
}

TEST(MoveGeneration, PinnedPiecesStayOnThePinLine) {
  Position bishop = test::positionFromPlacement("4k3/4r3/8/8/8/8/4B3/4K3");
  EXPECT_TRUE(movesFrom(generated(bishop, kWhite), "e2").empty());
  Position rook = test::positionFromPlacement("4k3/4r3/8/8/8/8/4R3/4K3");
  // The pinned rook may slide along the file, nearest square first, up to and including the
  // capture of the pinning rook on e7.
  EXPECT_EQ(movesFrom(generated(rook, kWhite), "e2"),
            (Texts{"e2e3", "e2e4", "e2e5", "e2e6", "e2e7"}));
}

TEST(MoveGeneration, KingsNeverTouch) {
  Position pos = test::positionFromPlacement("8/8/8/3k4/8/3K4/8/8");
  // Of the eight neighbours of d3, the squares c4, d4 and e4 also touch the king on d5, which
  // leaves five.
  EXPECT_EQ(generated(pos, kWhite), (Texts{"d3e2", "d3c2", "d3e3", "d3d2", "d3c3"}));
}

TEST(MoveGeneration, MateAndStalemateGiveEmptyListsWithFlagCleared) {
  for (const char* placement : {"7k/6Q1/6K1/8/8/8/8/8",   // black mated
                                "7k/8/6QK/8/8/8/8/8"}) {  // black stalemated
    Position pos = test::positionFromPlacement(placement);
    MoveList moves;
    generateBlackMoves(pos, moves);
    EXPECT_EQ(moves.count, 0) << placement;
    // The flag is false even in the mate, where the queen on g7 gives check, so after generation
    // it cannot tell mate from stalemate.
    EXPECT_FALSE(pos.blackKingAttacked) << placement;
  }
}

TEST(MoveGeneration, HoldsThe218MovesOfTheRichestKnownPosition) {
  Position pos = test::positionFromFen("R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - - 0 1");
  MoveList moves;
  generateWhiteMoves(pos, moves);
  // A list with room for fewer records would come up short here.
  EXPECT_EQ(moves.count, 218);
}

TEST(MoveGeneration, PawnOnItsLastRankHasNoMove) {
  // Only an imported position can hold one; its step would leave the board.
  Position pos = test::positionFromPlacement("P3k3/8/8/8/8/8/8/4K2p");
  // A white step from a8 would go from y 1 to 0, and a black one from h1 from y 8 to 9.
  EXPECT_TRUE(movesFrom(generated(pos, kWhite), "a8").empty());
  EXPECT_TRUE(movesFrom(generated(pos, kBlack), "h1").empty());
}

TEST(MoveGeneration, TrialsLeaveThePositionUnchanged) {
  Position pos = test::positionFromPlacement("4k3/8/8/3pP3/8/8/r7/4K3");
  // Describes d7-d5 as the last move, matching the pawn already on d5.
  pos.board.stateCell(state::lastFromX) = 4;
  pos.board.stateCell(state::lastFromY) = 2;
  pos.board.stateCell(state::lastToX) = 4;
  pos.board.stateCell(state::lastToY) = 4;
  const Position before = pos;
  // This trial touches three squares, e5, d6 and the captured pawn's d5, and all must be restored.
  EXPECT_TRUE(tryWhiteMove(pos, Move{5, 4, 4, 3, kEnPassant}));
  EXPECT_FALSE(tryWhiteMove(pos, Move{5, 8, 5, 7, 0}));  // onto the rook's rank
  // Checked after a legal and an illegal trial, since both outcomes must undo the move. Only the
  // board and king squares are compared, not the attack flags.
  EXPECT_EQ(pos.board, before.board);
  EXPECT_EQ(pos.whiteKingX, before.whiteKingX);
  EXPECT_EQ(pos.whiteKingY, before.whiteKingY);
  // Legal king moves also shift the stored king square, so that has to be put back along with the
  // board.
  EXPECT_TRUE(tryWhiteMove(pos, Move{5, 8, 4, 8, 0}));
  EXPECT_TRUE(tryBlackMove(pos, Move{5, 1, 5, 2, 0}));
  EXPECT_EQ(pos.board, before.board);
  EXPECT_EQ(pos.whiteKingX, before.whiteKingX);
  EXPECT_EQ(pos.blackKingY, before.blackKingY);
}

}  // namespace
}  // namespace qv
