// The board's marks drawn over the presented page: what the window and the
// web page show, never the page itself.
#pragma once

#include <cstdint>
#include <span>

#include "page/ega_palette.h"
#include "platform/board_marks.h"

namespace qv {

// Draws the marks, in order, over a frame of the page (640x350 pixels of
// four bytes, red, green, blue and alpha, row by row):
// the last move's squares and the selected square tinted where they show
// their own colour (a piece on them keeps its colours), the selected
// piece's targets as dots (empty squares) or darkened corners (captures), a
// lifted piece faded towards its square's colour, a frame round the square
// under a dragged piece, and the dragged piece itself. Marks reaching off the
// page are clipped.
void drawMarks(const BoardMarks& marks, std::span<std::uint8_t> rgba);

}  // namespace qv
