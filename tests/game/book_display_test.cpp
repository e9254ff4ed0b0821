// The book's consultation on the panel: the blanked rows, "OPENING BOOK",
// the list, and the message of a failed pick.
#include "game/book_display.h"

#include <gtest/gtest.h>

#include <string>

#include "page/page.h"

namespace qv {
namespace {

// Files count 1 to 8 from a and rows 1 to 8 from Black's side, so e7 is 5, 2 and e5 is 5, 4; the
// last 0 means no promotion.
const Move kE7E5{5, 2, 5, 4, 0};
const Move kC7C5{3, 2, 3, 4, 0};
const Move kG8F6{7, 1, 6, 3, 0};

// Every cell of rows 1..25 holds `c` in colour 0.
void fillPage(Page& page, char c) {
  // Colour 0 differs from the colours the tests expect, so a cell's colour shows whether it was
  // written again.
  page.setTextColor(0);
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    page.locate(row, 1);
    page.print(std::string(TextScreen::kColumns, c), false);
  }
}

TEST(BookDisplay, TheConsultationBlanksRowsFiveToTwentyTwentyTwoCellsWide) {
  Page page;
  fillPage(page, '#');
  page.setTextColor(7);
  clearBookPanel(page);
  for (int row = 1; row <= 25; ++row) {
    const bool blanked = row >= 5 && row <= 20;
    // rowText counts from 0 but cell and locate from 1: offset 50 is column 51, so the blanks fill
    // columns 52 to 73 between two untouched guards.
    EXPECT_EQ(page.rowText(row).substr(50, 24),
              blanked ? "#" + std::string(22, ' ') + "#" : std::string(24, '#'))
        << "row " << row;
    if (blanked) {
      EXPECT_EQ(page.cell(row, 52).color, 7);
    }
  }
}

TEST(BookDisplay, TheHeaderAndOneRowAMoveFromRowSeven) {
  Page page;
  fillPage(page, '#');
  BookMoveChoice choice;
  choice.listed = {kE7E5, kC7C5, kG8F6};
  // The pick counts from 1, so 2 is C7C5. All three listed moves are still shown, whatever
  // bookMoveCount says.
  choice.bookMoveCount = choice.bookPick = 2;
  choice.move = kC7C5;
  showBookChoice(page, choice);
  EXPECT_EQ(page.rowText(5).substr(56, 12), "OPENING BOOK");
  EXPECT_EQ(page.cell(5, 57).color, 10);
  // Move n stands on row 6 + n; the closing # proves that nothing is written past column 66.
  EXPECT_EQ(page.rowText(7).substr(57, 10), " 1 - E7E5#");
  EXPECT_EQ(page.rowText(8).substr(57, 10), " 2 - C7C5#");
  EXPECT_EQ(page.rowText(9).substr(57, 10), " 3 - G8F6#");
  for (int column = 58; column <= 66; ++column) EXPECT_EQ(page.cell(8, column).color, 11);
  EXPECT_EQ(page.rowText(10), std::string(80, '#'));
  EXPECT_EQ(page.rowText(6), std::string(80, '#'));
}

TEST(BookDisplay, SeventeenMovesEndOnRowTwentyThree) {
  Page page;
  BookMoveChoice choice;
  choice.listed.assign(17, kE7E5);
  choice.bookMoveCount = choice.bookPick = 17;
  choice.move = kE7E5;
  showBookChoice(page, choice);
  EXPECT_EQ(page.rowText(15).substr(57, 9), " 9 - E7E5");
  // From 10 on the leading blank stays, so the move shifts one cell right.
  EXPECT_EQ(page.rowText(16).substr(57, 10), " 10 - E7E5");
  EXPECT_EQ(page.rowText(23).substr(57, 10), " 17 - E7E5");
  EXPECT_EQ(page.rowText(24), std::string(80, ' '));
}

TEST(BookDisplay, NoBookMoveShowsNothing) {
  Page page;
  fillPage(page, '#');
  // With an empty list even the header on row 5 is left out.
  showBookChoice(page, BookMoveChoice{});
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(page.rowText(row), std::string(80, '#'));
}

TEST(BookDisplay, AFailedPickIsShownAtTheStartOfTheRowAfterTheList) {
  Page page;
  fillPage(page, '#');
  BookMoveChoice choice;
  choice.listed = {kE7E5, kC7C5, kG8F6};
  choice.bookPick = 3;
  choice.pickFailed = true;
  showBookChoice(page, choice);
  EXPECT_EQ(page.rowText(9).substr(57, 10), " 3 - G8F6#");
  // Three moves end on row 9, so the 32-character message starts on row 10.
  EXPECT_EQ(page.rowText(10).substr(0, 33), "I'M NOT SUPPOSED TO STOP HERE!!!#");
  EXPECT_EQ(page.cell(10, 1).color, 11);
}

}  // namespace
}  // namespace qv
