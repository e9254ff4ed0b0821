// Moves by mouse and touch: clicks and drags on the board's squares in the
// move field, in both orientations, the fields and places where they do
// nothing, and the marks the move field shows over the board.
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "game_fixture.h"
#include "ui/board_aids.h"

namespace qv::test {
namespace {

const ToneRecord kRefusedMove{500, 5, false};
const Move kE2E4{5, 7, 5, 5, 0};

// Page points off the board: the panel, the margin left of the grid, the
// file letters above it and the strip below it.
const std::vector<PagePoint> kOffBoard = {{500, 200}, {5, 150}, {100, 20}, {100, 340}};

class ClickTest : public GameTest {
 protected:
  // The middle of the square shown in display column c, row r (1..8 from
  // the top left).
  static PagePoint shownCentre(int c, int r) {
    return {13 + 45 * (c - 1) + 22, 31 + 38 * (r - 1) + 18};
  }
  void clickShown(int c, int r) { platform_.queueClick(shownCentre(c, r)); }
  // The middle of a board square ("e2") wherever the orientation shows it.
  static PagePoint centre(std::string_view square, bool flipped = false) {
    const int x = square[0] - 'a' + 1;
    const int y = 9 - (square[1] - '0');
    return flipped ? shownCentre(9 - x, 9 - y) : shownCentre(x, y);
  }
  // A click on a board square wherever the orientation shows it.
  void click(std::string_view square, bool flipped = false) {
    platform_.queueClick(centre(square, flipped));
  }
  void drag(std::string_view from, std::string_view to, bool flipped = false) {
    platform_.queueDrag(centre(from, flipped), centre(to, flipped));
  }
  // The squares of the marks last shown, named "e2", with their kinds,
  // sorted.
  std::vector<std::pair<std::string, MarkKind>> marks() {
    std::vector<std::pair<std::string, MarkKind>> named;
    for (const SquareMark& mark : platform_.marks().squares) {
      for (int y = 1; y <= 8; ++y) {
        for (int x = 1; x <= 8; ++x) {
          if (squareInterior(x, y, game().control().boardFlipped) == mark.area) {
            named.emplace_back(
                std::string{static_cast<char>('a' + x - 1), static_cast<char>('0' + 9 - y)},
                mark.kind);
          }
        }
      }
    }
    std::sort(named.begin(), named.end());
    return named;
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
           Case{"", {"e2", "g1"}, "[G1_  ]"},        // another own piece is picked
           Case{"E2", {"d1"}, "[D1_  ]"},
           Case{"QU", {"e2"}, "[E2_  ]"},  // other text gives way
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

TEST_F(ClickTest, ADragMakesTheMoveItsTwoSquaresName) {
  struct Case {
    std::string before;  // typed first
    bool flipped;
  };
  for (const Case& c : {
           Case{"", false},
           Case{"FLIP\r", true},
           Case{"E2", false},  // the field's text gives way
           Case{"G1", false},
           Case{"QU", false},
       }) {
    SCOPED_TRACE(c.before);
    platform_.queueKeys(c.before);
    drag("e2", "e4", c.flipped);
    play("");
    ASSERT_GE(game().history().historyCount(), 1);
    EXPECT_EQ(game().history().moveHistory[0], kE2E4);
    EXPECT_EQ(logEntries().at(1), "  1. E2E4");
  }
}

TEST_F(ClickTest, ADragBackToItsSquareIsAClickAndOffTheBoardNothing) {
  struct Case {
    std::string before;
    PagePoint from;
    PagePoint to;
    std::string field;
  };
  const PagePoint e2 = centre("e2");
  for (const Case& c : {
           Case{"", e2, {e2.x + 15, e2.y + 10}, "[E2_  ]"},  // within the square
           Case{"E2", e2, {e2.x - 15, e2.y}, "[_    ]"},     // the same square again
           Case{"", e2, {500, 200}, "[_    ]"},              // dropped on the panel
           Case{"E2", e2, {5, 150}, "[E2_  ]"},              // and beside the board
           Case{"", {500, 200}, e2, "[_    ]"},              // begun off the board
       }) {
    SCOPED_TRACE(c.before + " " + c.field);
    platform_.clearTones();
    platform_.queueKeys(c.before);
    platform_.queueDrag(c.from, c.to);
    play("");
    EXPECT_EQ(moveField(), c.field);
    EXPECT_EQ(game().history().historyCount(), 0);
    EXPECT_EQ(tonesWithoutPrompts(), std::vector<ToneRecord>{});
  }
}

TEST_F(ClickTest, ADragThatNamesNoLegalMoveIsRefused) {
  drag("e2", "e5");
  play("");
  EXPECT_EQ(tonesWithoutPrompts(), std::vector<ToneRecord>{kRefusedMove});
  EXPECT_EQ(game().history().historyCount(), 0);
}

using Marks = std::vector<std::pair<std::string, MarkKind>>;

TEST_F(ClickTest, TheMoveFieldMarksItsSquareUntilItEmpties) {
  click("g1");
  play("");
  EXPECT_EQ(
      marks(),
      (Marks{{"f3", MarkKind::Target}, {"g1", MarkKind::Selected}, {"h3", MarkKind::Target}}));
  // Typed, too; Backspace, Enter or a second click takes the marks away.
  struct Case {
    std::string keys;
    std::vector<std::string_view> clicks;
    bool marked;
  };
  for (const Case& c : {Case{"G1", {}, true}, Case{"G1\b", {}, false}, Case{"G1\r", {}, false},
                        Case{"", {"g1", "g1"}, false}, Case{"E", {"g1"}, true}}) {
    SCOPED_TRACE(c.keys);
    platform_.queueKeys(c.keys);
    clicks(c.clicks);
    play("");
    EXPECT_EQ(!marks().empty(), c.marked);
  }
}

TEST_F(ClickTest, TheLastMoveIsMarkedOnBothSquares) {
  files_->setBook({bookEntry({"e2e4"}, "e7e5")});
  clicks({"e2", "e4"});
  play("");
  ASSERT_EQ(game().history().historyCount(), 2);
  EXPECT_EQ(marks(), (Marks{{"e5", MarkKind::LastMove}, {"e7", MarkKind::LastMove}}));
  // The page's own outline of the engine's target is still drawn: light red
  // on e5's top grid line (display square 5, 4).
  EXPECT_EQ(platform_.page().pixel(13 + 45 * 4 + 22, 30 + 38 * 3), 12);
  // BACK marks the move before.
  play("E2E4\rBACK\r");
  EXPECT_EQ(marks(), (Marks{{"e2", MarkKind::LastMove}, {"e4", MarkKind::LastMove}}));
  // The page alone: no mark is drawn into it.
  const PagePoint e4 = centre("e4");
  EXPECT_EQ(platform_.page().pixel(e4.x - 20, e4.y), 7);
}

TEST_F(ClickTest, APressHeldAndMovedShowsTheDrag) {
  const PagePoint e2 = centre("e2");
  const PagePoint e4 = centre("e4");
  platform_.pressAt(e2);
  platform_.moveTo(e4);
  play("");
  EXPECT_EQ(marks(), (Marks{{"e2", MarkKind::DragSource},
                            {"e3", MarkKind::Target},
                            {"e4", MarkKind::Target},
                            {"e4", MarkKind::DragOver}}));
  ASSERT_TRUE(platform_.marks().draggedPiece);
  // Released there, it makes the move.
  platform_.releaseAt(e4);
  play("");
  ASSERT_GE(game().history().historyCount(), 1);
  EXPECT_EQ(game().history().moveHistory[0], kE2E4);
  // A press dropped (a touch cancelled) leaves nothing.
  platform_.pressAt(e2);
  platform_.moveTo(e4);
  platform_.dropPress();
  play("");
  EXPECT_EQ(marks(), Marks{});
  EXPECT_EQ(game().history().historyCount(), 0);
}

}  // namespace
}  // namespace qv::test
