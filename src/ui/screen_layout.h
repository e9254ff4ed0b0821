// The text panel right of the board: rows 5..25, columns 52..80.
#pragma once

#include "platform/text_screen.h"

namespace qv {

inline constexpr int kPanelColumn = 52;

// For each text row from `firstRow` to `lastRow`: `width` blanks at column
// 52, ending the line, in the current text colour.
void clearPanel(TextScreen& screen, int firstRow, int lastRow, int width);

}  // namespace qv
