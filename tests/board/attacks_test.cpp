/*
 * Checks the test for an attacked king and the search for the king squares. Each case sets up a
 * board from a FEN placement, may point the king square elsewhere, and calls isKingAttacked for
 * one side. The answer is expected both as the return value and as that side's flag in the
 * Position, with the board left untouched. Squares are x from the a-file and y from rank 8 down,
 * both starting at 1, so e1 is (5, 8).
 */
#include <gtest/gtest.h>

#include <ostream>

#include "board/attacks.h"
#include "support/board_fixtures.h"

namespace qv {
namespace {

struct AttackCase {
  const char* name;
  const char* placement;
  int side;        // whose king square is tested
  // Only the stored square moves; the king piece stays where the placement put it.
  int probeX = 0;  // when not 0, the king square is pointed here first
  int probeY = 0;
  bool attacked;
};

// A failing case is shown by its name and board, not by its bytes.
void PrintTo(const AttackCase& c, std::ostream* out) {
  *out << c.name << " (" << c.placement << ", " << (c.side == kWhite ? "white" : "black") << ')';
}

class AttackTest : public ::testing::TestWithParam<AttackCase> {};

TEST_P(AttackTest, FlagMatches) {
  const AttackCase& c = GetParam();
  Position pos = test::positionFromPlacement(c.placement);
  if (c.probeX != 0) {
    (c.side == kWhite ? pos.whiteKingX : pos.blackKingX) = static_cast<std::int16_t>(c.probeX);
    (c.side == kWhite ? pos.whiteKingY : pos.blackKingY) = static_cast<std::int16_t>(c.probeY);
  }
  // Copied first, because the call is given the position itself and writes its flag there.
  const Board before = pos.board;
  EXPECT_EQ(isKingAttacked(pos, c.side), c.attacked);
  EXPECT_EQ(c.side == kWhite ? pos.whiteKingAttacked : pos.blackKingAttacked, c.attacked);
  EXPECT_EQ(pos.board, before);
}

// Most cases come in contrast: the same diagonal with a queen and with a rook, or open and blocked
// by either colour. The pawn on d8 would attack e7 by geometry, but no pawn can stand on that
// rank, so the expected answer is false. The probe (6, 8) is f1, on the f8 rook's file; the twin
// case without a probe tests e1, which the rook does not reach.
INSTANTIATE_TEST_SUITE_P(
    Cases, AttackTest,
    ::testing::Values(
        AttackCase{"QueenOnOpenDiagonal", "4k3/8/8/q7/8/8/8/4K3", kWhite, 0, 0, true},
        AttackCase{"RookOnDiagonalDoesNotAttack", "4k3/8/8/r7/8/8/8/4K3", kWhite, 0, 0, false},
        AttackCase{"OwnPieceBlocks", "4k3/8/8/q7/8/8/3P4/4K3", kWhite, 0, 0, false},
        AttackCase{"EnemyPieceBlocks", "4k3/8/8/q7/8/2n5/8/4K3", kWhite, 0, 0, false},
        AttackCase{"RookOnFile", "4k3/4r3/8/8/8/8/8/4K3", kWhite, 0, 0, true},
        AttackCase{"KnightJumpsOverPieces", "4k3/8/8/8/8/5n2/3PPP2/3PKP2", kWhite, 0, 0, true},
        AttackCase{"AdjacentKingsAttackEachOther", "8/8/8/8/8/8/4k3/4K3", kWhite, 0, 0, true},
        AttackCase{"AdjacentKingsBlackSide", "8/8/8/8/8/8/4k3/4K3", kBlack, 0, 0, true},
        AttackCase{"PawnOnD2", "4k3/8/8/8/8/8/3p4/4K3", kWhite, 0, 0, true},
        AttackCase{"PawnOnF2", "4k3/8/8/8/8/8/5p2/4K3", kWhite, 0, 0, true},
        AttackCase{"PawnOnE2DoesNotAttack", "4k3/8/8/8/8/8/4p3/4K3", kWhite, 0, 0, false},
        AttackCase{"PawnSquaresOnRank8NotExamined", "3p4/4K3/8/8/8/8/8/k7", kWhite, 0, 0, false},
        AttackCase{"WhitePawnAttacksBlackKing", "4k3/3P4/8/8/8/8/8/4K3", kBlack, 0, 0, true},
        AttackCase{"WhitePawnSquaresOnRank1NotExamined", "K7/8/8/8/8/8/4k3/3P4", kBlack, 0, 0,
                   false},
        AttackCase{"ProbeOnEmptySquare", "k4r2/8/8/8/8/8/8/4K3", kWhite, 6, 8, true},
        AttackCase{"ProbeLeavesKingSquareAlone", "k4r2/8/8/8/8/8/8/4K3", kWhite, 0, 0, false},
        AttackCase{"LoneKingsFarApartWhite", "k7/8/8/8/8/8/8/7K", kWhite, 0, 0, false},
        AttackCase{"LoneKingsFarApartBlack", "k7/8/8/8/8/8/8/7K", kBlack, 0, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FindKings, SetsBothKingSquaresAndKeepsAMissingOne) {
  Position pos = test::positionFromPlacement("8/8/8/8/8/8/8/8");
  // A value no king on the board accounts for, so that a reset or a wrong write would show.
  pos.whiteKingX = 3;
  pos.whiteKingY = 3;
  // Black pieces are negative. The king is put straight onto the board, so the stored black square
  // is not updated until findKings runs.
  pos.board(2, 7) = -kKing;  // b2
  findKings(pos);
  EXPECT_EQ(pos.blackKingX, 2);
  EXPECT_EQ(pos.blackKingY, 7);
  EXPECT_EQ(pos.whiteKingX, 3);  // no white king on the board: kept
  EXPECT_EQ(pos.whiteKingY, 3);
}

}  // namespace
}  // namespace qv
