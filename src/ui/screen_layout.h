// The text panel right of the board: rows 5..25, columns 52..80.
#pragma once

#include <string_view>

#include "page/text_screen.h"

namespace qv {

inline constexpr int kPanelColumn = 52;

// For each text row from `firstRow` to `lastRow`: `width` blanks at column
// 52, ending the line, in the current text colour.
void clearPanel(TextScreen& screen, int firstRow, int lastRow, int width);

// `text` at (row, column) in the current text colour. With `endLine` the
// cursor then moves to column 1 of the next row; otherwise it stays after
// the text.
void writeAt(TextScreen& screen, int row, int column, std::string_view text, bool endLine = true);

}  // namespace qv
