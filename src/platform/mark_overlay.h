// The board's marks drawn over the presented page: what the window and the
// web page show, never the page itself.
#pragma once

#include <span>

#include "platform/board_marks.h"
#include "platform/ega_palette.h"

namespace qv {

// Draws the marks, in order, over the page's colours (640x350, row by row):
// the last move's squares and the selected square tinted, the selected
// piece's targets as dots (empty squares) or darkened corners (captures), a
// lifted piece faded towards its square's colour, a frame round the square
// under a dragged piece, and the dragged piece itself. Marks reaching off the
// page are clipped.
void drawMarks(const BoardMarks& marks, std::span<Rgb> pixels);

}  // namespace qv
