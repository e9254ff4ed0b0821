/*
 * Fills part of a text page with '#', clears a panel inside it and checks that the cells around
 * the panel survive, along with the new colour, the pixels and the cursor.
 */
#include <gtest/gtest.h>

#include "page/page.h"
#include "ui/screen_layout.h"

namespace qv {
namespace {

TEST(ScreenLayout, ClearPanelBlanksItsRowsFromColumn52InTheTextColour) {
  Page page;
  page.setTextColor(15);
  for (int row = 4; row <= 21; ++row) {
    page.locate(row, 50);
    page.print(std::string(31, '#'), false);
  }
  page.setTextColor(7);
  clearPanel(page, 5, 20, 24);
  for (int row = 4; row <= 21; ++row) {
    const bool cleared = row >= 5 && row <= 20;
    // Index 49 is column 50: two '#' in columns 50 and 51, 24 blanks in 52 to 75, five '#' up to
    // column 80.
    EXPECT_EQ(page.rowText(row).substr(49),
              cleared ? "##" + std::string(24, ' ') + "#####" : std::string(31, '#'))
        << row;
    if (cleared) {
      EXPECT_EQ(page.cell(row, 52), (TextCell{' ', 7}));
    }
  }
  // A blank in a cleared cell is black.
  for (int y = 14 * 5; y < 14 * 6; ++y) {
    for (int x = 408; x < 408 + 8 * 24; ++x) ASSERT_EQ(page.pixel(x, y), 0);
  }
  EXPECT_EQ(page.cursorRow(), 21);
  EXPECT_EQ(page.cursorColumn(), 1);
}

}  // namespace
}  // namespace qv
