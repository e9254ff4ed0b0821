/*
 * Paints the board onto the page at fixed pixel and text positions, and maps a page point back to
 * a square. drawBoard runs the frame before the pieces, because the frame's filled squares would
 * cover them. drawPieces combines its images with the pixels already there, passing each block
 * through the buffers in UiState, so what shows round a piece is whatever was painted before.
 */
#include "ui/board_drawing.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>

#include "page/ega_palette.h"
#include "ui/screen_layout.h"

namespace qv {
namespace {

constexpr int kGridRight = kGridLeft + 8 * kSquareWidth;   // 372
constexpr int kGridBottom = kGridTop + 8 * kSquareHeight;  // 334

// Text rows of the rank digits, nearest the centres of display rows 1..8.
constexpr std::array<int, 8> kRankDigitRows = {4, 7, 10, 12, 15, 18, 21, 23};
constexpr int kRankDigitColumn = 49;

// The piece's image corner: 4 pixels right of and 1 below the square
// interior's top-left corner.
constexpr int kImageLeft = 17;
constexpr int kImageTop = 32;

}  // namespace

std::optional<BoardSquare> squareAt(PagePoint point, bool boardFlipped) {
  if (point.x < kGridLeft || point.x > kGridRight || point.y < kGridTop || point.y > kGridBottom) {
    return std::nullopt;
  }
  // The right edge x = 372 gives 360 / 45 + 1 = 9, one too many, and min puts it in column 8; the
  // bottom edge y = 334 ends in row 8 the same way.
  const int column = std::min((point.x - kGridLeft) / kSquareWidth + 1, 8);
  const int row = std::min((point.y - kGridTop) / kSquareHeight + 1, 8);
  // The mapping from board to display squares is its own inverse.
  const DisplaySquare square = displaySquare(column, row, boardFlipped);
  return BoardSquare{square.column, square.row};
}

void drawBoard(Page& page, UiState& ui, const Board& savedBoard, bool boardFlipped) {
  drawBoardFrame(page, boardFlipped);
  drawPieces(page, ui, savedBoard, boardFlipped);
}

void drawBoardFrame(Page& page, bool boardFlipped) {
  for (int k = 0; k <= 8; ++k) {
    page.line(kGridLeft, kGridTop + kSquareHeight * k, kGridRight, kGridTop + kSquareHeight * k,
              color::kWhite);
    page.line(kGridLeft + kSquareWidth * k, kGridTop, kGridLeft + kSquareWidth * k, kGridBottom,
              color::kWhite);
  }
  int fill = color::kLightGrey;
  const auto swap = [&fill] {
    fill = fill == color::kLightGrey ? color::kGreen : color::kLightGrey;
  };
  for (int r = 1; r <= 8; ++r) {
    for (int c = 1; c <= 8; ++c) {
      const int left = kGridLeft + 1 + kSquareWidth * (c - 1);
      const int top = kGridTop + 1 + kSquareHeight * (r - 1);
      // The far corner at left + 43 stops just short of the next grid line at left + 44.
      page.filledBox(left, top, left + kSquareWidth - 2, top + kSquareHeight - 2, fill);
      swap();
    }
    // Eight swaps bring the row's first colour back; this ninth makes the next row start on the
    // other one, which gives the chequered pattern.
    swap();
  }

  page.setTextColor(color::kLightGrey);
  writeAt(page, 2, 4,
          boardFlipped ? " h     g    f     e     d    c     b    a "
                       : " a     b    c     d     e    f     g    h ");
  // Display row 1 is rank 9 - 1 = 8 with white at the bottom and rank 1 when flipped.
  for (int r = 1; r <= 8; ++r) {
    writeAt(page, kRankDigitRows[static_cast<std::size_t>(r - 1)], kRankDigitColumn,
            std::to_string(boardFlipped ? r : 9 - r));
  }

  page.setTextColor(color::kLightBlue);
  writeAt(page, 2, 58, kProgramTitle);
  page.setTextColor(color::kBlue);
  page.line(455, 30, 535, 30, page.textColor());
  page.box(425, 10, 565, 37, page.textColor());
}

void drawPieces(Page& page, UiState& ui, const Board& savedBoard, bool boardFlipped) {
  for (int y = 1; y <= 8; ++y) {
    for (int x = 1; x <= 8; ++x) {
      const int code = savedBoard(x, y);
      if (code == 0) continue;
      const int type = std::abs(code);
      const auto picture = ui.pieceImages.begin() + UiState::pictureBlock(type);
      const auto mask = ui.pieceImages.begin() + UiState::maskBlock(type);
      std::copy(picture, picture + UiState::kBlockWords, ui.pictureBuffer.begin());
      std::copy(mask, mask + UiState::kBlockWords, ui.maskBuffer.begin());
      const DisplaySquare square = displaySquare(x, y, boardFlipped);
      const int left = kSquareWidth * (square.column - 1) + kImageLeft;
      const int top = kSquareHeight * (square.row - 1) + kImageTop;
      // Where the mask is 15 the OR wipes out the square's colour, so the XOR leaves 15 ^ picture
      // for a black piece, and the third put turns that into the picture itself for a white one.
      // Where mask and picture are both 0 the square stays visible.
      page.putImage(left, top, ui.maskBuffer, PutAction::Or);
      page.putImage(left, top, ui.pictureBuffer, PutAction::Xor);
      if (code > 0) page.putImage(left, top, ui.maskBuffer, PutAction::Xor);
    }
  }
}

void outlineSquare(Page& page, int x, int y, bool boardFlipped) {
  const DisplaySquare square = displaySquare(x, y, boardFlipped);
  // The offsets land on the grid lines: column 1 runs from 45 - 33 = 12 to 45 + 12 = 57, row 1
  // from 38 - 8 = 30 to 38 + 30 = 68.
  page.box(kSquareWidth * square.column - 33, kSquareHeight * square.row - 8,
           kSquareWidth * square.column + 12, kSquareHeight * square.row + 30, page.textColor());
}

}  // namespace qv
