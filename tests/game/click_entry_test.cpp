// Moves by mouse: clicks on the board's squares in the move field, in both
// orientations, and the fields and places where clicks do nothing.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "game_fixture.h"

namespace qv::test {
namespace {

const ToneRecord kRefusedMove{500, 5, false};
const Move kE2E4{5, 7, 5, 5, 0};

// Page points off the board: the panel, the margin left of the grid, the
// file letters above it and the strip below it.
const std::vector<PagePoint> kOffBoard = {{500, 200}, {5, 150}, {100, 20}, {100, 340}};

class ClickTest : public GameTest {
 protected:
  // A click in the middle of the square shown in display column c, row r
  // (1..8 from the top left).
  void clickShown(int c, int r) {
    platform_.queueClick({13 + 45 * (c - 1) + 22, 31 + 38 * (r - 1) + 18});
  }
  // A click on a board square ("e2") wherever the orientation shows it.
  void click(std::string_view square, bool flipped = false) {
    const int x = square[0] - 'a' + 1;
    const int y = 9 - (square[1] - '0');
    if (flipped) {
      clickShown(9 - x, 9 - y);
    } else {
      clickShown(x, y);
    }
  }
  void clicks(const std::vector<std::string_view>& squares, bool flipped = false) {
    for (const std::string_view square : squares) click(square, flipped);
  }
  std::string moveField() { return text(23, 65, 7); }
};

TEST_F(ClickTest, WhatAClickDoesToTheMoveField) {
  struct Case {
    std::string before;  // typed first
    std::vector<std::string_view> squares;
    std::string field;
  };
  for (const Case& c : {
           Case{"", {"e2"}, "[E2_  ]"},
           Case{"", {"e2", "e2"}, "[_    ]"},        // the same square again clears
           Case{"E2", {"e2"}, "[_    ]"},            // also when the name was typed
           Case{"", {"e2", "e2", "g1"}, "[G1_  ]"},  // and starts afresh
           Case{"QU", {"e2"}, "[E2_  ]"},            // other text gives way
           Case{"E2E", {"d2"}, "[D2_  ]"},
           Case{"E", {"a8"}, "[A8_  ]"},
       }) {
    SCOPED_TRACE(c.before);
    platform_.clearTones();
    platform_.queueKeys(c.before);
    clicks(c.squares);
    play("");
    EXPECT_EQ(moveField(), c.field);
    EXPECT_EQ(game().history().historyCount(), 0);
    EXPECT_EQ(tonesWithoutPrompts(), std::vector<ToneRecord>{});
  }
}

TEST_F(ClickTest, AClickOffTheBoardDoesNothing) {
  for (const std::string before : {"", "E2"}) {
    platform_.queueKeys(before);
    for (const PagePoint point : kOffBoard) platform_.queueClick(point);
    play("");
    EXPECT_EQ(moveField(), "[" + before + "_" + std::string(4 - before.size(), ' ') + "]");
  }
  // Between the two squares of a move as well.
  click("e2");
  for (const PagePoint point : kOffBoard) platform_.queueClick(point);
  click("e4");
  play("");
  ASSERT_GE(game().history().historyCount(), 1);
  EXPECT_EQ(game().history().moveHistory[0], kE2E4);
}

TEST_F(ClickTest, ASecondSquareMakesTheMoveInEitherOrientation) {
  struct Case {
    std::string before;
    std::vector<std::string_view> squares;
    bool flipped;
  };
  for (const Case& c : {
           Case{"", {"e2", "e4"}, false},
           Case{"E2", {"e4"}, false},  // typed first square, clicked second
           Case{"FLIP\r", {"e2", "e4"}, true},
       }) {
    SCOPED_TRACE(c.before);
    platform_.queueKeys(c.before);
    clicks(c.squares, c.flipped);
    play("");
    ASSERT_GE(game().history().historyCount(), 1);
    EXPECT_EQ(game().history().moveHistory[0], kE2E4);
    // Logged as if typed; the engine answered.
    EXPECT_EQ(logEntries().at(1), "  1. E2E4");
    EXPECT_EQ(game().history().historyCount(), 2);
  }
}

TEST_F(ClickTest, AnIllegalClickedMoveIsRefusedLikeATypedOne) {
  clicks({"e2", "e5"});
  play("");
  EXPECT_EQ(tonesWithoutPrompts(), std::vector<ToneRecord>{kRefusedMove});
  EXPECT_EQ(game().history().historyCount(), 0);
  EXPECT_EQ(moveField(), "[_    ]");
}

TEST_F(ClickTest, ThePromotionQuestionAndTheTimeFieldIgnoreClicks) {
  files_->put("FEN.IN", "8/4P3/8/8/8/8/k7/7K w - - 0 1\n");
  platform_.queueKeys("FEN\r");
  clicks({"e7", "e8"});
  clicks({"d8"});  // at the promotion question
  play("Q\r");
  ASSERT_GE(game().history().historyCount(), 1);
  EXPECT_EQ(game().history().moveHistory[0], (Move{5, 2, 5, 1, kPromoteQueen}));
  EXPECT_EQ(moveField(), "[_    ]");  // nor does the click turn up at the next prompt

  platform_.queueKeys("TIME\r");
  clicks({"e2", "e4"});
  play("5\r");
  EXPECT_EQ(game().control().time.timePerMove, 5);
  EXPECT_EQ(game().history().historyCount(), 0);
  EXPECT_EQ(moveField(), "[_    ]");
}

}  // namespace
}  // namespace qv::test
