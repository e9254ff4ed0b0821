// The commands that change the settings or the position at the prompt:
// FLIP, TIME, BACK, and the promotion question of a typed move.
#include <gtest/gtest.h>

#include "board/fen.h"
#include "game_fixture.h"

namespace qv::test {
namespace {

// Tones are compared whole, so these two tell a refused answer to a question (TIME or the
// promotion) from a refused move.
const ToneRecord kRefusedAnswer{700, 2, false};
const ToneRecord kRefusedMove{500, 5, false};

TEST_F(GameTest, FlipTurnsTheBoardRoundWithoutAPass) {
  play("FLIP\r");
  EXPECT_TRUE(game().control().boardFlipped);
  EXPECT_EQ(text(2, 4, 42), " h     g    f     e     d    c     b    a ");
  EXPECT_EQ(text(4, 49, 1), "1");
  EXPECT_EQ(game().control().moveNumber, 0);
  // One prompt took FLIP and one came after it; the move number still at 0 shows that no move was
  // counted between them.
  EXPECT_EQ(promptTones(), 2);
  EXPECT_EQ(logEntries().size(), 0u);
  // Two turns end unflipped only if play starts a new game: carried on from the FLIP above, three
  // turns would leave the board flipped.
  play("FLIP\rFLIP\r");
  EXPECT_FALSE(game().control().boardFlipped);
  EXPECT_EQ(text(2, 4, 42), " a     b    c     d     e    f     g    h ");
}

TEST_F(GameTest, TimeAsksForTheAverageResponseTime) {
  play("TIME\r");
  EXPECT_EQ(text(15, 56, 20), "PLEASE ENTER AVERAGE");
  EXPECT_EQ(text(16, 56, 14), "RESPONSE TIME:");
  EXPECT_EQ(colourAt(15, 56), 10);
  EXPECT_EQ(text(17, 56, 8), "[_     ]");
}

TEST_F(GameTest, TimeSetsTheBudgetAndTheMovesPerHour) {
  struct Case {
    std::string typed;
    int timePerMove;
    int movesPerHour;
  };
  // The moves per hour are 3600 divided by the stored whole seconds, fraction dropped: 7 gives 514
  // and 32000 gives 0. A typed half goes to the even number, so 2.5 is stored as 2 but 3.5 as 4. A
  // time of 0, typed or from an empty answer, gets 360 instead of a division by zero, and 5X
  // counts as 5.
  for (const Case& c :
       {Case{"7", 7, 514}, Case{"2.5", 2, 1800}, Case{"3.5", 4, 900}, Case{"32000", 32000, 0},
        Case{"", 0, 360}, Case{" 12", 12, 300}, Case{"0", 0, 360}, Case{"5X", 5, 720}}) {
    SCOPED_TRACE(c.typed);
    platform_.clearTones();
    play("TIME\r" + c.typed + "\r");
    EXPECT_EQ(game().control().time.timePerMove, c.timePerMove);
    EXPECT_EQ(game().control().time.movesPerHour, c.movesPerHour);
    EXPECT_EQ(tonesWithoutPrompts(), std::vector<ToneRecord>{});
    EXPECT_EQ(game().control().moveNumber, 0);
    EXPECT_EQ(text(15, 56, 20), std::string(20, ' '));
  }
}

TEST_F(GameTest, TimeRefusesANegativeOrTooLongTimeAndAsksAgain) {
  // The first three answers are refused with one tone each and 10 is taken. 32001 is one past the
  // 32000 accepted above, which pins the upper limit.
  play("TIME\r32001\r-1\r99999\r10\r");
  EXPECT_EQ(tonesWithoutPrompts(), std::vector<ToneRecord>(3, kRefusedAnswer));
  EXPECT_EQ(game().control().time.timePerMove, 10);
  EXPECT_EQ(game().control().time.movesPerHour, 360);
}

class PromotionTest : public GameTest {
 protected:
  // White's pawn stands on e7 with e8 empty, so E7E8 promotes at once. FEN.IN must be in place
  // before play types FEN.
  PromotionTest() { files_->put("FEN.IN", "8/4P3/8/8/8/8/k7/7K w - - 0 1\n"); }
};

TEST_F(PromotionTest, ThePromotionQuestionOnTheBoardsPanel) {
  // The keys stop at the question, which leaves it standing on the panel to be read.
  play("FEN\rE7E8\r");
  EXPECT_EQ(text(15, 56, 18), "Promote pawn to...");
  EXPECT_EQ(text(16, 56, 15), "Q,R,B or N:[_ ]");
  EXPECT_EQ(colourAt(15, 56), 10);
}

TEST_F(PromotionTest, EachAnswerPromotesToItsPiece) {
  struct Case {
    std::string answer;
    std::int16_t special;
  };
  for (const Case& c : {Case{"Q", kPromoteQueen}, Case{"r", kPromoteRook},
                        Case{"B", kPromoteBishop}, Case{"n", kPromoteKnight}}) {
    SCOPED_TRACE(c.answer);
    play("FEN\rE7E8\r" + c.answer + "\r");
    // The engine may have replied already, so the count is only a lower bound; the assertion also
    // keeps the index 0 below within the history.
    ASSERT_GE(game().history().historyCount(), 1);
    // Squares are file then rank counted from the top: e7 is 5, 2 and e8 is 5, 1. The promoted
    // piece's cell holds the move's special code less one.
    EXPECT_EQ(game().history().moveHistory[0], (Move{5, 2, 5, 1, c.special}));
    EXPECT_EQ(savedBoard()(5, 1), c.special - 1);
    EXPECT_EQ(text(15, 56, 18), std::string(18, ' '));
  }
}

TEST_F(PromotionTest, AnAnswerOtherThanQRBOrNIsAskedAgain) {
  // X, an empty line and K are each refused, so an empty answer does not stand for the queen; q
  // then finishes the same move.
  play("FEN\rE7E8\rX\r\rK\rq\r");
  EXPECT_EQ(tonesWithoutPrompts(), std::vector<ToneRecord>(3, kRefusedAnswer));
  EXPECT_EQ(game().history().moveHistory.at(0), (Move{5, 2, 5, 1, kPromoteQueen}));
}

TEST_F(PromotionTest, AnIllegalPromotionIsStillAskedForAndThenRefused) {
  // A black rook on e8 blocks the pawn. The question comes before the move is tested, so Q is
  // accepted as an answer and the single tone is that of the refused move.
  files_->put("FEN.IN", "4r3/4P3/8/8/8/8/k7/7K w - - 0 1\n");
  play("FEN\rE7E8\rQ\r");
  EXPECT_EQ(tonesWithoutPrompts(), std::vector<ToneRecord>{kRefusedMove});
  EXPECT_EQ(game().history().historyCount(), 0);
  // A capture onto the last rank asks as well, and is made.
  play("FEN\rE7D8\r");
  EXPECT_EQ(text(15, 56, 18), "Promote pawn to...");
}

TEST_F(GameTest, BackTakesBackOneHalfMoveAtATime) {
  // The book entry fixes the engine's reply to E2E4 as e7e5, so the position after each BACK is
  // known.
  files_->setBook({bookEntry({"e2e4"}, "e7e5")});
  play("E2E4\rBACK\r");
  EXPECT_EQ(game().history().historyCount(), 1);
  EXPECT_EQ(placementOf(savedBoard()), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR");
  // Only the engine's half-move is gone, which leaves Black to move, and the user now has that
  // side. A second BACK, below, gives White back.
  EXPECT_EQ(game().control().userSide, kBlack);
  EXPECT_EQ(game().control().moveNumber, 1);
  // The position after E2E4 with its last move: e7e5 could be taken en
  // passant by nothing, but the cells say what was played.
  EXPECT_EQ(savedBoard().stateCell(state::lastToY), 5);

  play("E2E4\rBACK\rBACK\r");
  EXPECT_EQ(game().history().historyCount(), 0);
  EXPECT_EQ(savedBoard(), startBoard());
  EXPECT_EQ(game().control().userSide, kWhite);
  EXPECT_EQ(logEntries().size(), 6u);  // BACK writes nothing
}

TEST_F(GameTest, BackWithNothingToTakeBackBeeps) {
  play("BACK\r");
  EXPECT_EQ(tonesWithoutPrompts(), (std::vector<ToneRecord>{{kBeepFrequency, kBeepTicks, true}}));
  EXPECT_EQ(savedBoard(), startBoard());
  EXPECT_EQ(game().control().userSide, kWhite);
  EXPECT_EQ(promptTones(), 2);
}

TEST_F(GameTest, BackRestoresTheCastlingRightsOfTheEarlierPosition) {
  files_->put("FEN.IN", "r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 0 1\n");
  play("FEN\r");
  // Kept as the reference for the position after castling and the reply have both been taken back.
  const Board imported = savedBoard();
  // The user castles, the engine answers, both are taken back.
  play("FEN\rE1G1\rBACK\rBACK\r");
  EXPECT_EQ(game().history().historyCount(), 0);
  EXPECT_EQ(savedBoard(), imported);
  // Castling is offered again.
  play("FEN\rE1G1\rBACK\rBACK\rE1C1\r");
  // The king's move to g1 ends White's right to castle on either side, so E1C1 (5, 8 to 3, 8) is
  // accepted only if BACK restored it.
  EXPECT_EQ(game().history().moveHistory.at(0), (Move{5, 8, 3, 8, kQueenSideCastle}));
}

}  // namespace
}  // namespace qv::test
