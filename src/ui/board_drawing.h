// The board on the left of the page: the grid of light grey and green
// squares, the file letters and rank digits, the title box, and the pieces.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "board/board.h"
#include "page/page.h"
#include "ui/ui_state.h"

namespace qv {

inline constexpr std::string_view kProgramTitle = "Quorvantel";

// Squares are 45 pixels wide and 38 high; the grid runs from (12, 30) to
// (372, 334).
inline constexpr int kSquareWidth = 45;
inline constexpr int kSquareHeight = 38;
inline constexpr int kGridLeft = 12;
inline constexpr int kGridTop = 30;

// The display column and row (1..8 from the top left) of board square
// (x, y): the square itself with white at the bottom, turned round when the
// board is flipped.
struct DisplaySquare {
  int column;
  int row;
};
inline constexpr DisplaySquare displaySquare(int x, int y, bool boardFlipped) {
  return boardFlipped ? DisplaySquare{9 - x, 9 - y} : DisplaySquare{x, y};
}

// The board square (x, y) shown at a page point in the orientation given:
// the inverse of displaySquare and of where drawBoard paints a square. A
// square owns its interior and the grid lines above it and to its left; the
// grid's right and bottom edges belong to the last column and row. Nothing
// for a point off the grid.
struct BoardSquare {
  int x;
  int y;

  bool operator==(const BoardSquare&) const = default;
};
std::optional<BoardSquare> squareAt(PagePoint point, bool boardFlipped);

// The whole board repainted: drawBoardFrame, then drawPieces.
void drawBoard(Page& page, UiState& ui, const Board& savedBoard, bool boardFlipped);

// Grid, square colours, file letters, rank digits and the title box. Leaves
// the text colour at 1.
void drawBoardFrame(Page& page, bool boardFlipped);

// Every piece of `savedBoard` put over its square: the mask with OR, the
// picture with XOR and, for a white piece, the mask again with XOR.
void drawPieces(Page& page, UiState& ui, const Board& savedBoard, bool boardFlipped);

// A box in the text colour over the four grid lines of board square (x, y).
void outlineSquare(Page& page, int x, int y, bool boardFlipped);

}  // namespace qv
