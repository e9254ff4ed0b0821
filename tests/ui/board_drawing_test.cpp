#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "page/image_block.h"
#include "page/page.h"
#include "platform/disk_files.h"
#include "support/board_fixtures.h"
#include "ui/board_drawing.h"
#include "ui/piece_images.h"

namespace qv {
namespace {

// Pixel bounds of display square (c, r): its interior and its grid lines.
int interiorLeft(int c) {
  return 13 + 45 * (c - 1);
}
int interiorTop(int r) {
  return 31 + 38 * (r - 1);
}
int squareColor(int c, int r) {
  return (c + r) % 2 == 0 ? 7 : 2;
}

class BoardDrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto files = makeDiskFileService({QV_PROGRAM_DIR, {}});
    loadPieceImages(*files, ui_);
  }

  // Every pixel of the interior of display square (c, r) that is not in the
  // piece image's rectangle has colour `color`.
  void expectPlainSquare(const Page& page, int c, int r, int color) {
    for (int y = interiorTop(r); y <= interiorTop(r) + 36; ++y) {
      for (int x = interiorLeft(c); x <= interiorLeft(c) + 43; ++x) {
        ASSERT_EQ(page.pixel(x, y), color) << "square " << c << "," << r << " at " << x << "," << y;
      }
    }
  }

  UiState ui_;
};

TEST_F(BoardDrawingTest, GridLinesAreWhiteAndNothingElse) {
  Page page;
  drawBoardFrame(page, 0);
  for (int k = 0; k <= 8; ++k) {
    for (int x = 12; x <= 372; ++x) ASSERT_EQ(page.pixel(x, 30 + 38 * k), 15) << x << " " << k;
    for (int y = 30; y <= 334; ++y) ASSERT_EQ(page.pixel(12 + 45 * k, y), 15) << y << " " << k;
  }
  EXPECT_EQ(page.pixel(11, 100), 0);
  EXPECT_EQ(page.pixel(373, 100), 0);
  EXPECT_EQ(page.pixel(100, 29), 0);
  EXPECT_EQ(page.pixel(100, 335), 0);
}

TEST_F(BoardDrawingTest, SquaresAreLightGreyAndGreenWithALightTopLeftInBothOrientations) {
  for (const std::int16_t flipped : {0, 1}) {
    Page page;
    drawBoardFrame(page, flipped);
    for (int r = 1; r <= 8; ++r) {
      for (int c = 1; c <= 8; ++c) expectPlainSquare(page, c, r, squareColor(c, r));
    }
  }
}

TEST_F(BoardDrawingTest, FileLettersStandAboveTheirColumnsAndRankDigitsBesideTheirRows) {
  const std::array<int, 8> digitRows = {4, 7, 10, 12, 15, 18, 21, 23};
  for (const std::int16_t flipped : {0, 1}) {
    Page page;
    drawBoardFrame(page, flipped);
    const std::string letters = page.rowText(2).substr(3, 42);
    EXPECT_EQ(letters, flipped ? " h     g    f     e     d    c     b    a "
                               : " a     b    c     d     e    f     g    h ");
    for (int column = 4; column <= 45; ++column) EXPECT_EQ(page.cell(2, column).color, 7);
    // Each letter's cell centre lies over the interior of its column of squares.
    int c = 0;
    for (int column = 4; column <= 45; ++column) {
      if (page.cell(2, column).character == ' ') continue;
      ++c;
      const int centre = 8 * (column - 1) + 4;
      EXPECT_GE(centre, interiorLeft(c));
      EXPECT_LE(centre, interiorLeft(c) + 43);
      EXPECT_EQ(page.cell(2, column).character, flipped ? 'h' + 1 - c : 'a' - 1 + c);
    }
    EXPECT_EQ(c, 8);
    for (int r = 1; r <= 8; ++r) {
      const int row = digitRows[static_cast<std::size_t>(r - 1)];
      EXPECT_EQ(page.cell(row, 49), (TextCell{static_cast<char>('0' + (flipped ? r : 9 - r)), 7}));
      // The digit's cell (x 384..391) lies within the height of its row of squares.
      EXPECT_GE(14 * (row - 1) + 7, interiorTop(r));
      EXPECT_LE(14 * (row - 1) + 7, interiorTop(r) + 36);
    }
    int lit = 0;
    for (int y = 14; y <= 27; ++y) {
      for (int x = 32; x <= 39; ++x) lit += page.pixel(x, y) == 7;  // the first letter
    }
    EXPECT_GT(lit, 5);
  }
}

TEST_F(BoardDrawingTest, TheTitleStandsInABlueBoxWithAnUnderline) {
  Page page;
  drawBoardFrame(page, 0);
  EXPECT_EQ(page.rowText(2).substr(57, 10), "Quorvantel");
  for (int column = 58; column <= 67; ++column) EXPECT_EQ(page.cell(2, column).color, 9);
  for (int x = 425; x <= 565; ++x) {
    EXPECT_EQ(page.pixel(x, 10), 1) << x;
    EXPECT_EQ(page.pixel(x, 37), 1) << x;
  }
  for (int y = 10; y <= 37; ++y) {
    EXPECT_EQ(page.pixel(425, y), 1) << y;
    EXPECT_EQ(page.pixel(565, y), 1) << y;
  }
  for (int x = 455; x <= 535; ++x) EXPECT_EQ(page.pixel(x, 30), 1) << x;
  EXPECT_EQ(page.pixel(454, 30), 0);
  EXPECT_EQ(page.pixel(536, 30), 0);
  int lit = 0;
  for (int y = 14; y <= 27; ++y) {
    for (int x = 456; x <= 535; ++x) {
      const int pixel = page.pixel(x, y);
      EXPECT_TRUE(pixel == 0 || pixel == 9);
      lit += pixel == 9;
    }
  }
  EXPECT_GT(lit, 60);
  EXPECT_EQ(page.textColor(), 1);
}

// Board square (x, y) holding `code`, drawn on its square colour, shows the
// mask-and-picture rule in every pixel of the image: a white piece
// ((S | M) ^ P) ^ M, a black one (S | M) ^ P.
void expectPieceRule(const Page& page, const UiState& ui, int x, int y, int code,
                     std::int16_t flipped) {
  const DisplaySquare square = displaySquare(x, y, flipped);
  const int screen = squareColor(square.column, square.row);
  const int type = std::abs(code);
  const std::span<const std::int16_t> picture(ui.pieceImages.data() + UiState::pictureBlock(type),
                                              400);
  const std::span<const std::int16_t> mask(ui.pieceImages.data() + UiState::maskBlock(type), 400);
  const int left = 45 * (square.column - 1) + 17;
  const int top = 38 * (square.row - 1) + 32;
  ASSERT_EQ(left, interiorLeft(square.column) + 4);
  ASSERT_EQ(top, interiorTop(square.row) + 1);
  int covered = 0;
  for (int row = 0; row < imageHeight(picture); ++row) {
    for (int column = 0; column < imageWidth(picture); ++column) {
      const int m = imagePixel(mask, column, row);
      const int p = imagePixel(picture, column, row);
      const int expected = code > 0 ? ((screen | m) ^ p) ^ m : (screen | m) ^ p;
      ASSERT_EQ(page.pixel(left + column, top + row), expected)
          << "piece " << code << " at " << column << "," << row;
      covered += m == 15;
    }
  }
  EXPECT_GT(covered, 100);
}

TEST_F(BoardDrawingTest, PiecesShowTheirPictureOnLightAndDarkSquaresForBothColours) {
  Page page;
  const Board start = startBoard();
  drawBoard(page, ui_, start, 0);
  // a8 black rook (light), b8 black knight (dark), b1 white knight (light),
  // a1 white rook (dark), and the queens and kings.
  for (const auto& [x, y] : {std::pair{1, 1}, std::pair{2, 1}, std::pair{2, 8}, std::pair{1, 8},
                             std::pair{4, 1}, std::pair{5, 8}, std::pair{3, 2}, std::pair{6, 7}}) {
    expectPieceRule(page, ui_, x, y, start(x, y), 0);
  }
  // Empty squares are only filled.
  for (int r = 3; r <= 6; ++r) {
    for (int c = 1; c <= 8; ++c) expectPlainSquare(page, c, r, squareColor(c, r));
  }
  // Where the mask is 15 a white piece shows the picture and a black one its complement.
  const std::span<const std::int16_t> kingMask(ui_.pieceImages.data() + UiState::maskBlock(6), 400);
  const std::span<const std::int16_t> kingPicture(ui_.pieceImages.data() + UiState::pictureBlock(6),
                                                  400);
  for (int row = 0; row < imageHeight(kingMask); ++row) {
    for (int column = 0; column < imageWidth(kingMask); ++column) {
      if (imagePixel(kingMask, column, row) != 15) continue;
      const int p = imagePixel(kingPicture, column, row);
      EXPECT_EQ(page.pixel(45 * 4 + 17 + column, 38 * 7 + 32 + row), p);  // e1
      EXPECT_EQ(page.pixel(45 * 4 + 17 + column, 32 + row), 15 - p);      // e8
    }
  }
}

TEST_F(BoardDrawingTest, AFlippedBoardShowsH1TopLeftAndFlippingBackRestoresThePicture) {
  const Board start = startBoard();
  Page page;
  drawBoard(page, ui_, start, 1);
  EXPECT_EQ(displaySquare(8, 8, 1).column, 1);
  EXPECT_EQ(displaySquare(8, 8, 1).row, 1);
  expectPieceRule(page, ui_, 8, 8, start(8, 8), 1);  // white rook h1 in the top-left corner
  expectPieceRule(page, ui_, 4, 1, start(4, 1), 1);  // black queen d8
  expectPieceRule(page, ui_, 7, 8, start(7, 8), 1);
  drawBoard(page, ui_, start, 0);
  Page fresh;
  drawBoard(fresh, ui_, start, 0);
  EXPECT_EQ(page.pixels(), fresh.pixels());
}

TEST_F(BoardDrawingTest, ARedrawAfterACaptureLeavesNoTraceOfTheCapturedPiece) {
  const Board before = test::positionFromPlacement("4k3/8/8/3n4/4P3/8/8/4K3").board;
  const Board after = test::positionFromPlacement("4k3/8/8/3P4/8/8/8/4K3").board;
  Page page;
  drawBoard(page, ui_, before, 0);
  drawBoard(page, ui_, after, 0);
  Page fresh;
  drawBoard(fresh, ui_, after, 0);
  EXPECT_EQ(page.pixels(), fresh.pixels());
  expectPlainSquare(page, 5, 5, squareColor(5, 5));  // e4 is empty now
  expectPieceRule(page, ui_, 4, 4, 1, 0);            // the pawn on d5 on a clean square
}

TEST_F(BoardDrawingTest, TheOutlineLiesOnTheSquaresGridLinesAndGoesWithTheNextRedraw) {
  const Board start = startBoard();
  for (const std::int16_t flipped : {0, 1}) {
    for (const auto& [x, y] : {std::pair{5, 5}, std::pair{1, 1}, std::pair{8, 3}}) {
      Page page;
      drawBoard(page, ui_, start, flipped);
      Page plain;
      drawBoard(plain, ui_, start, flipped);
      page.setTextColor(12);
      outlineSquare(page, x, y, flipped);
      const DisplaySquare square = displaySquare(x, y, flipped);
      const int left = 12 + 45 * (square.column - 1);
      const int right = left + 45;
      const int top = 30 + 38 * (square.row - 1);
      const int bottom = top + 38;
      for (int py = 0; py < Page::kHeight; ++py) {
        for (int px = 0; px < Page::kWidth; ++px) {
          const bool onOutline = (px >= left && px <= right && (py == top || py == bottom)) ||
                                 (py >= top && py <= bottom && (px == left || px == right));
          ASSERT_EQ(page.pixel(px, py), onOutline ? 12 : plain.pixel(px, py))
              << "square " << x << "," << y << " flipped " << flipped << " at " << px << "," << py;
        }
      }
      drawBoard(page, ui_, start, flipped);
      EXPECT_EQ(page.pixels(), plain.pixels());
    }
  }
}

// squareAt read against the drawing: every pixel inside the outline of a
// square, and the outline's top-left corner, give that square back, in both
// orientations; points off the grid give none.
TEST(SquareAtTest, ThePointsInsideASquaresOutlineGiveTheSquareBack) {
  for (const std::int16_t flipped : {0, 1}) {
    for (int y = 1; y <= 8; ++y) {
      for (int x = 1; x <= 8; ++x) {
        Page page;
        page.setTextColor(12);
        outlineSquare(page, x, y, flipped);
        int left = Page::kWidth, top = Page::kHeight, right = -1, bottom = -1;
        for (int py = 0; py < Page::kHeight; ++py) {
          for (int px = 0; px < Page::kWidth; ++px) {
            if (page.pixel(px, py) == 0) continue;
            left = std::min(left, px);
            right = std::max(right, px);
            top = std::min(top, py);
            bottom = std::max(bottom, py);
          }
        }
        const BoardSquare want{x, y};
        ASSERT_EQ(squareAt({left, top}, flipped), want) << x << "," << y << " flipped " << flipped;
        for (int py = top + 1; py < bottom; ++py) {
          for (int px = left + 1; px < right; ++px) {
            ASSERT_EQ(squareAt({px, py}, flipped), want)
                << x << "," << y << " flipped " << flipped << " at " << px << "," << py;
          }
        }
      }
    }
  }
}

TEST(SquareAtTest, TheGridsEdgesAndThePointsOffIt) {
  for (const std::int16_t flipped : {0, 1}) {
    for (const PagePoint off :
         {PagePoint{11, 100}, PagePoint{373, 100}, PagePoint{100, 29}, PagePoint{100, 335},
          PagePoint{0, 0}, PagePoint{639, 349}, PagePoint{-1, 40}, PagePoint{500, 100}}) {
      EXPECT_EQ(squareAt(off, flipped), std::nullopt) << off.x << "," << off.y;
    }
  }
  // The right and bottom edges belong to the last column and row: h1, or a8
  // on a flipped board.
  EXPECT_EQ(squareAt({372, 334}, 0), (BoardSquare{8, 8}));
  EXPECT_EQ(squareAt({372, 334}, 1), (BoardSquare{1, 1}));
  EXPECT_EQ(squareAt({12, 30}, 0), (BoardSquare{1, 1}));
  EXPECT_EQ(squareAt({12, 30}, 1), (BoardSquare{8, 8}));
}

}  // namespace
}  // namespace qv
