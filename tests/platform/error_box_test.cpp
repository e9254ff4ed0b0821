#include "platform/error_box.h"

#include <gtest/gtest.h>

#include <string>

#include "page/ega_palette.h"

namespace qv {
namespace {

std::string trimmed(std::string row) {
  row.erase(row.find_last_not_of(' ') + 1);
  return row;
}

TEST(ErrorBox, TheMessageStandsWrappedAtBlanksInAFramedBoxOverThePage) {
  Page page;
  page.locate(1, 1);
  page.print("Quorvantel board", false);
  page.setTextColor(color::kLightGreen);
  const std::string message =
      "CHESS.LOG: cannot be written (No space left on device) while the game goes on "
      "with_a_word_far_longer_than_any_row_of_the_box_can_hold_at_all";
  drawErrorBox(page, message);

  const std::string indent(12, ' ');
  // Eight rows (title, blank, four of message, blank, hint) from row 9; a word
  // longer than a row is cut.
  EXPECT_EQ(trimmed(page.rowText(9)), indent + "Quorvantel");
  EXPECT_EQ(trimmed(page.rowText(10)), "");
  EXPECT_EQ(trimmed(page.rowText(11)),
            indent + "CHESS.LOG: cannot be written (No space left on device)");
  EXPECT_EQ(trimmed(page.rowText(12)), indent + "while the game goes on");
  EXPECT_EQ(trimmed(page.rowText(13)),
            indent + "with_a_word_far_longer_than_any_row_of_the_box_can_hold_");
  EXPECT_EQ(trimmed(page.rowText(14)), indent + "at_all");
  EXPECT_EQ(trimmed(page.rowText(15)), "");
  EXPECT_EQ(trimmed(page.rowText(16)),
            indent + "Press a key or close the window to end the program.");
  EXPECT_EQ(page.cell(11, 13).color, color::kLightRed);
  // The frame, and the page outside the box as it was; the text colour too.
  EXPECT_EQ(page.pixel(90, 175), color::kWhite);
  EXPECT_EQ(page.pixel(549, 175), color::kWhite);
  EXPECT_EQ(trimmed(page.rowText(1)), "Quorvantel board");
  EXPECT_EQ(page.textColor(), color::kLightGreen);
}

}  // namespace
}  // namespace qv
