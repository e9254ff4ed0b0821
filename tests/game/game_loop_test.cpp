// The loop from start-up to the end of a game: the first prompt, moves and
// answers, check, mate and stalemate, the passes without a user move, NEW,
// QUIT and Esc, and the log they leave.
#include <gtest/gtest.h>

#include "board/notation.h"
#include "game_fixture.h"
#include "platform/keys.h"

namespace qv::test {
namespace {

const std::string kHeader = "01-01-2000 12:00:00\r\n \r\nMOVE     TIME    SCORE DEPTH LINE\r\n";

// The move list entry of a FEN-like text for a history check.
Move moveOf(int fromX, int fromY, int toX, int toY, int special = 0) {
  return Move{static_cast<std::int16_t>(fromX), static_cast<std::int16_t>(fromY),
              static_cast<std::int16_t>(toX), static_cast<std::int16_t>(toY),
              static_cast<std::int16_t>(special)};
}

// A book that answers 1. f3 with e5 and 2. g4 with Qh4 mate, and 2. e4 with
// Qh4 check.
std::vector<BookEntry> foolsMateBook() {
  return {bookEntry({"f2f3"}, "e7e5"), bookEntry({"f2f3", "e7e5", "g2g4"}, "d8h4"),
          bookEntry({"f2f3", "e7e5", "e2e4"}, "d8h4")};
}

TEST_F(GameTest, TheFirstPromptOfANewGame) {
  play("");
  EXPECT_TRUE(keysUsedUp_);
  EXPECT_EQ(tones(), (std::vector<ToneRecord>{{1500, 2, false}}));
  EXPECT_EQ(text(23, 55, 17), "YOUR MOVE:[_    ]");
  EXPECT_EQ(colourAt(23, 55), 7);
  EXPECT_EQ(colourAt(23, 65), 15);
  EXPECT_EQ(colourAt(23, 66), 10);
  EXPECT_EQ(colourAt(23, 71), 15);
  EXPECT_EQ(text(2, 58, 10), "Quorvantel");
  EXPECT_EQ(game().control().moveNumber, 0);
  EXPECT_EQ(game().control().userSide, kWhite);
  EXPECT_EQ(savedBoard(), startBoard());
  EXPECT_EQ(game().history().historyCount(), 0);
  EXPECT_EQ(log(), kHeader);
}

TEST_F(GameTest, AMoveIsMadeLoggedAndAnswered) {
  play("e2e4\r");
  ASSERT_EQ(game().history().historyCount(), 2);
  EXPECT_EQ(game().history().moveHistory[0], moveOf(5, 7, 5, 5));
  EXPECT_EQ(savedBoard()(5, 5), kPawn);
  EXPECT_EQ(savedBoard()(5, 7), kEmpty);
  EXPECT_EQ(game().control().moveNumber, 1);
  EXPECT_EQ(game().control().userSide, kWhite);
  EXPECT_EQ(promptTones(), 2);
  const std::string reply = moveText(game().history().moveHistory[1]);
  EXPECT_EQ(log(), kHeader + " \r\n  1. E2E4\r\n \r\n \r\n  1.  ... " + reply + "\r\n \r\n");
  // The field keeps the last text until the prompt blanks it.
  EXPECT_EQ(text(23, 55, 17), "YOUR MOVE:[_    ]");
}

TEST_F(GameTest, RefusedEntriesSoundTheRefusalAndPromptAgain) {
  // A square off the board, the opponent's move, an illegal move, an empty
  // field, two characters.
  play("I2I4\rE7E5\rE2E5\r\rE2\r");
  EXPECT_EQ(tonesWithoutPrompts(), std::vector<ToneRecord>(5, ToneRecord{500, 5, false}));
  EXPECT_EQ(promptTones(), 1);
  EXPECT_EQ(game().history().historyCount(), 0);
  EXPECT_EQ(game().control().moveNumber, 0);
  EXPECT_EQ(text(23, 55, 17), "YOUR MOVE:[_    ]");
  EXPECT_EQ(log(), kHeader);
}

TEST_F(GameTest, FoolsMateEndsInCheckmateTheRisingTonesAndTheFinalWait) {
  files_->setBook(foolsMateBook());
  play("F2F3\rG2G4\rX");
  EXPECT_FALSE(keysUsedUp_);  // the final wait took the X
  EXPECT_EQ(exit_, GameExit::Finished);
  EXPECT_EQ(game().control().gameOver, 1.0f);
  EXPECT_EQ(text(7, 58, 10), "CHECKMATE!");
  EXPECT_EQ(colourAt(7, 58), 10);
  std::vector<ToneRecord> rising;
  for (int f = 100; f <= 2000; f += 100) rising.push_back({f, 1, false});
  EXPECT_EQ(tonesWithoutPrompts(), rising);
  EXPECT_EQ(promptTones(), 3);
  // No prompt after the mate: row 23 still shows the last entry.
  EXPECT_EQ(text(23, 55, 20), "YOUR MOVE: G2G4     ");
  EXPECT_EQ(log(), kHeader +
                       " \r\n  1. F2F3\r\n \r\n \r\n  1.  ... E7E5 (BOOK)\r\n \r\n"
                       " \r\n  2. G2G4\r\n \r\n \r\n  2.  ... D8H4 (BOOK)\r\n \r\n");
}

TEST_F(GameTest, ACheckIsAnnouncedWithThreeTonesAndPlayGoesOn) {
  files_->setBook(foolsMateBook());
  play("F2F3\rE2E4\r");
  EXPECT_EQ(text(7, 58, 6), "CHECK!");
  EXPECT_EQ(tonesWithoutPrompts(),
            (std::vector<ToneRecord>{{1000, 2, false}, {800, 2, false}, {1000, 2, false}}));
  EXPECT_EQ(game().control().gameOver, 0.0f);
  EXPECT_EQ(text(23, 55, 17), "YOUR MOVE:[_    ]");
}

TEST_F(GameTest, QuitEndsTheProgramAtOnceWithTheLogComplete) {
  EXPECT_EQ(playProgram("E2E4\rQUIT\rE2E4\r"), 0);
  EXPECT_EQ(platform_.pendingKeys(), 5u);  // nothing after QUIT was read
  EXPECT_EQ(logEntries().size(), 6u);
}

TEST_F(GameTest, TheEndOfTheFinalWaitEndsTheProgram) {
  files_->setBook(foolsMateBook());
  EXPECT_EQ(playProgram("F2F3\rG2G4\r" + key::extended(key::kF1)), 0);
}

TEST_F(GameTest, EscInAnyFieldStartsTheProgramAfreshWithANewLog) {
  for (const std::string& keys : {std::string("E2E4\rSWAP\rE7\x1b"), std::string("TIME\r7\x1b"),
                                  std::string("FLIP\rTIME\r\x1b")}) {
    SCOPED_TRACE(keys);
    platform_.clearTones();
    EXPECT_EQ(playProgram(keys), -1);
    // The program started again: a log of three lines, the start position
    // with white at the bottom, the first prompt.
    EXPECT_EQ(log(), kHeader);
    EXPECT_EQ(text(2, 4, 3), " a ");
    EXPECT_EQ(text(23, 55, 17), "YOUR MOVE:[_    ]");
    EXPECT_EQ(text(15, 56, 20), std::string(20, ' '));
  }
  files_->put("FEN.IN", "8/P7/8/8/8/8/8/k6K w - - 0 1\n");
  EXPECT_EQ(playProgram("FEN\rA7A8\x1b"), -1);
  EXPECT_EQ(log(), kHeader);
  EXPECT_EQ(text(16, 56, 14), std::string(14, ' '));
}

TEST_F(GameTest, SwapAndGoLetTheEngineMoveAtOnceForTheUsersColour) {
  files_->setBook({bookEntry({}, "e2e4")});
  for (const char* command : {"SWAP\r", "GO\r"}) {
    SCOPED_TRACE(command);
    play(command);
    EXPECT_EQ(game().control().userSide, kBlack);
    EXPECT_EQ(game().control().moveNumber, 1);
    ASSERT_EQ(game().history().historyCount(), 1);
    EXPECT_EQ(game().history().moveHistory[0], moveOf(5, 7, 5, 5));
    EXPECT_EQ(log(), kHeader + " \r\n  1.  ... \r\n \r\n \r\n  1. E2E4 (BOOK)\r\n \r\n");
  }
}

TEST_F(GameTest, AutoLetsTheEnginePlayBothColoursToTheEnd) {
  files_->setBook({bookEntry({}, "f2f3"), bookEntry({"f2f3"}, "e7e5"),
                   bookEntry({"f2f3", "e7e5"}, "g2g4"),
                   bookEntry({"f2f3", "e7e5", "g2g4"}, "d8h4")});
  play("AUTO\rX");
  EXPECT_EQ(exit_, GameExit::Finished);
  EXPECT_EQ(game().control().autoPlay, 1);
  EXPECT_EQ(game().control().moveNumber, 4);
  EXPECT_EQ(text(7, 58, 10), "CHECKMATE!");
  EXPECT_EQ(log(), kHeader +
                       " \r\n  1.  ... \r\n \r\n \r\n  1. F2F3 (BOOK)\r\n \r\n"
                       " \r\n  2. \r\n \r\n \r\n  2.  ... E7E5 (BOOK)\r\n \r\n"
                       " \r\n  3.  ... \r\n \r\n \r\n  3. G2G4 (BOOK)\r\n \r\n"
                       " \r\n  4. \r\n \r\n \r\n  4.  ... D8H4 (BOOK)\r\n \r\n");
}

TEST_F(GameTest, NewKeepsTheFlipAndTheTimeSettingsAndStartsAfresh) {
  play("FLIP\rTIME\r7\rE2E4\rSWAP\rNEW\r");
  const GameControl& c = game().control();
  EXPECT_EQ(c.boardFlipped, 1);
  EXPECT_EQ(c.time.timePerMove, 7);
  EXPECT_EQ(c.time.movesPerHour, 514);
  EXPECT_EQ(c.time.engineMoveCount, 0);
  EXPECT_EQ(c.time.engineTimeUsed, 0.0f);
  EXPECT_EQ(c.userSide, kWhite);
  EXPECT_EQ(c.moveNumber, 0);
  EXPECT_EQ(savedBoard(), startBoard());
  EXPECT_EQ(game().history().historyCount(), 0);
  EXPECT_EQ(text(2, 4, 3), " h ");
  // The log goes on: the new game's moves follow the old one's.
  EXPECT_EQ(logEntries().size(), 12u);
  EXPECT_EQ(text(23, 55, 17), "YOUR MOVE:[_    ]");
}

TEST_F(GameTest, AStalemateOfTheUserIsShownAndOnlyCommandsAreLeft) {
  files_->put("FEN.IN", "k7/2Q5/1K6/8/8/8/8/8 b - - 0 1\n");
  play("FEN\rA8A7\rA8B8\r");
  EXPECT_EQ(text(7, 58, 10), "STALEMATE!");
  EXPECT_EQ(tonesWithoutPrompts(), std::vector<ToneRecord>(2, ToneRecord{500, 5, false}));
  EXPECT_EQ(game().control().userSide, kBlack);
  EXPECT_EQ(game().history().historyCount(), 0);
}

TEST_F(GameTest, AfterTheEnginesStalemateTheUserDoesNotMoveTwice) {
  files_->put("FEN.IN", "k7/8/1K6/8/8/8/8/2Q5 w - - 0 1\n");
  // C1C7 stalemates black; then a white move and a black one are tried.
  play("FEN\rC1C7\rB6B5\rA8A7\r");
  EXPECT_EQ(text(7, 58, 10), "STALEMATE!");
  EXPECT_EQ(game().history().historyCount(), 1);
  EXPECT_EQ(placementOf(savedBoard()), "k7/2Q5/1K6/8/8/8/8/8");
  // The user now has the stalemated side: every move is refused.
  EXPECT_EQ(game().control().userSide, kBlack);
  EXPECT_EQ(tonesWithoutPrompts(), std::vector<ToneRecord>(2, ToneRecord{500, 5, false}));
  EXPECT_EQ(logEntries().size(), 3u);  // the user's move; the engine made none
  EXPECT_EQ(text(23, 55, 17), "YOUR MOVE:[_    ]");

  // SWAP gives the engine the stalemated side again: still no move, and BACK
  // takes back white's move with white to move.
  play("FEN\rC1C7\rSWAP\rBACK\r");
  EXPECT_EQ(game().control().userSide, kWhite);
  EXPECT_EQ(game().history().historyCount(), 0);
  EXPECT_EQ(placementOf(savedBoard()), "k7/8/1K6/8/8/8/8/2Q5");
}

TEST_F(GameTest, TheLogOfAShortGameWithABookReplyAndASearchedOne) {
  // The engine finds the mate of 2. g4 by search: a mate found at depth 1
  // stops the search once the first root move of depth 2 is done.
  files_->setBook({bookEntry({"f2f3"}, "e7e5")});
  platform_.stopEverySearch = false;
  play("F2F3\rG2G4\rX");
  EXPECT_EQ(exit_, GameExit::Finished);
  EXPECT_EQ(log(), kHeader +
                       " \r\n  1. F2F3\r\n \r\n"
                       " \r\n  1.  ... E7E5 (BOOK)\r\n \r\n"
                       " \r\n  2. G2G4\r\n \r\n"
                       "  2.       0s   190.00 ( 2)  ... D8H4   \r\n"
                       " \r\n  2.  ... D8H4\r\n \r\n");
}

TEST_F(GameTest, MoveNumberOneThousandIsLoggedAfterAPercentSign) {
  // A stalemate: each SWAP is a pass without a move in which the engine, on
  // the stalemated side, has none either. Blank piece images keep it quick.
  files_->put("PIECES.EGA", test::blankPieceImages());
  files_->put("FEN.IN", "k7/2Q5/1K6/8/8/8/8/8 b - - 0 1\n");
  std::string keys = "FEN\r";
  for (int i = 0; i < 1000; ++i) keys += "SWAP\r";
  play(keys);
  EXPECT_EQ(game().control().moveNumber, 1000);
  const std::vector<std::string> entries = logEntries();
  ASSERT_EQ(entries.size(), 3000u);
  EXPECT_EQ(entries[2995], "999. ");
  EXPECT_EQ(entries[2998], "%1000. ");
}

}  // namespace
}  // namespace qv::test
