/*
 * Writes the result of a book consultation into the panel; the engine's turn blanks the rows
 * before choosing, so a short list leaves no older lines below it.
 */
#include "game/book_display.h"

#include "board/notation.h"
#include "page/ega_palette.h"
#include "page/number_text.h"
#include "ui/screen_layout.h"

namespace qv {
namespace {

constexpr int kHeaderRow = 5;
constexpr int kHeaderColumn = 57;
constexpr int kFirstListRow = 7;
constexpr int kListColumn = 58;

}  // namespace

void clearBookPanel(TextScreen& screen) {
  clearPanel(screen, 5, 20, 22);
}

void showBookChoice(TextScreen& screen, const BookMoveChoice& choice) {
  if (choice.listed.empty()) return;
  screen.setTextColor(color::kLightGreen);
  writeAt(screen, kHeaderRow, kHeaderColumn, "OPENING BOOK");
  screen.setTextColor(color::kLightCyan);
  int row = kFirstListRow;
  for (const Move& move : choice.listed) {
    // The number comes from the row, so row 9 shows 3.
    writeAt(screen, row, kListColumn, numberText(row - kFirstListRow + 1) + "- " + moveText(move));
    ++row;
  }
  // After three moves, on rows 7 to 9, row is already 10.
  if (choice.pickFailed) writeAt(screen, row, 1, kBookPickFailed);
}

}  // namespace qv
