/*
 * Wraps the message first, since its row count sets the box's height and centred position, then
 * paints the box over the page and prints into it. The caller's text colour is put back at the
 * end.
 */
#include "platform/error_box.h"

#include <string>
#include <vector>

#include "page/ega_palette.h"
#include "page/text_wrap.h"

namespace qv {
namespace {

constexpr int kTextColumns = 56;
constexpr int kMaxMessageRows = 12;
// Text columns and rows count from 1, pixels from 0.
constexpr int kFirstColumn = (TextScreen::kColumns - kTextColumns) / 2 + 1;

}  // namespace

void drawErrorBox(Page& page, std::string_view message) {
  const std::vector<std::string> rows = wrapAtBlanks(message, kTextColumns, kMaxMessageRows);
  // Title, blank, the message, blank, the hint.
  const int height = static_cast<int>(rows.size()) + 4;
  const int firstRow = (TextScreen::kRows - height) / 2 + 1;
  // One blank cell is left on either side of the text, half a cell above and below.
  const int left = (kFirstColumn - 2) * Page::kCellWidth;
  const int right = (kFirstColumn + kTextColumns) * Page::kCellWidth - 1;
  const int top = (firstRow - 1) * Page::kCellHeight - Page::kCellHeight / 2;
  const int bottom = (firstRow - 1 + height) * Page::kCellHeight + Page::kCellHeight / 2;
  const int savedColor = page.textColor();
  page.filledBox(left, top, right, bottom, color::kBlack);
  page.box(left + 2, top + 2, right - 2, bottom - 2, color::kWhite);
  page.setTextColor(color::kWhite);
  page.locate(firstRow, kFirstColumn);
  page.print("Quorvantel", false);
  page.setTextColor(color::kLightRed);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Three message rows make height 7: they take offsets 2 to 4, the hint offset 6.
    page.locate(firstRow + 2 + static_cast<int>(i), kFirstColumn);
    page.print(rows[i], false);
  }
  page.setTextColor(color::kLightGrey);
  page.locate(firstRow + height - 1, kFirstColumn);
  page.print("Press a key or close the window to end the program.", false);
  page.setTextColor(savedColor);
}

}  // namespace qv
