/*
 * Draws on a Page in memory and reads the result back as pixels, text cells, cursor position and
 * screen text. Printing goes through locate, setTextColor and print, and leaves its mark both in
 * the grid of cells and in the pixels, so the tests look at both. Pictures are first packed into
 * 16-bit words by packImage and then combined with the screen by putImage. Calls with bad
 * arguments are wrapped in serviceErrorOf, which hands back the error's text for comparison.
 */
#include <gtest/gtest.h>

#include "common/service_error.h"
#include "page/console_font.h"
#include "page/image_block.h"
#include "page/page.h"
#include "support/service_error_text.h"

namespace qv {
namespace {

TEST(Page, TextIsDrawnInItsCellInTheTextColourOnBlack) {
  Page page;
  page.filledBox(0, 0, 639, 349, 4);  // text paints its cells' background
  page.locate(23, 55);
  page.setTextColor(10);
  page.print("YOUR MOVE:", false);
  EXPECT_EQ(page.rowText(23).substr(54, 10), "YOUR MOVE:");
  EXPECT_EQ(page.cell(23, 55), (TextCell{'Y', 10}));
  EXPECT_EQ(page.cell(23, 64), (TextCell{':', 10}));
  // The filled box changed pixels but no cells, so a cell without text still reads as a blank of
  // colour 0.
  EXPECT_EQ(page.cell(23, 65), (TextCell{' ', 0}));
  // Cell (23, 55) covers x 432..439, y 308..321.
  const Glyph& glyph = kConsoleFont['Y'];
  int lit = 0;
  for (int y = 0; y < 14; ++y) {
    for (int x = 0; x < 8; ++x) {
      // The high bit of a glyph's row is its leftmost pixel.
      const bool on = glyph[y] & (0x80 >> x);
      lit += on;
      EXPECT_EQ(page.pixel(432 + x, 308 + y), on ? 10 : 0) << x << "," << y;
    }
  }
  EXPECT_GT(lit, 10);                  // the font is really there
  EXPECT_EQ(page.pixel(431, 308), 4);  // the cells beside are untouched
  EXPECT_EQ(page.pixel(432, 307), 4);
  EXPECT_EQ(page.pixel(512, 308), 4);  // one cell past ':'
  for (const Glyph& blank : {kConsoleFont[' '], kConsoleFont[0], kConsoleFont['\r']}) {
    EXPECT_EQ(blank, Glyph{});
  }
}

TEST(Page, CursorEndsTheLineOrStaysAfterTheText) {
  Page page;
  page.locate(7, 52);
  // With false the cursor stays behind the text, at column 52 + 6 = 58; without it, as in the next
  // print, the cursor goes to column 1 of the following row.
  page.print("DEPTH=", false);
  EXPECT_EQ(page.cursorRow(), 7);
  EXPECT_EQ(page.cursorColumn(), 58);
  page.print("3");
  EXPECT_EQ(page.cursorRow(), 8);
  EXPECT_EQ(page.cursorColumn(), 1);
  EXPECT_EQ(page.rowText(7).substr(51, 7), "DEPTH=3");
  page.tab(60);
  EXPECT_EQ(page.cursorRow(), 8);
  EXPECT_EQ(page.cursorColumn(), 60);
}

TEST(Page, TextPastColumn80WrapsAndTextBelowRow25IsDropped) {
  Page page;
  page.locate(1, 79);
  page.print("abc", false);
  EXPECT_EQ(page.rowText(1).substr(78), "ab");
  EXPECT_EQ(page.cell(2, 1).character, 'c');

  // A full row ended by a line end takes one row, not two.
  page.locate(3, 1);
  // The 80th character must not move the cursor on by itself: a wrap there followed by the line
  // end would leave it in row 5.
  page.print(std::string(80, 'x'));
  EXPECT_EQ(page.cursorRow(), 4);
  EXPECT_EQ(page.cursorColumn(), 1);

  page.locate(25, 79);
  // 'y' and 'z' fill columns 79 and 80; '!' would belong to row 26 and is lost, as is the whole
  // next print, until locate brings the cursor back onto the grid.
  page.print("yz!");
  page.print("more");
  EXPECT_EQ(page.rowText(25).substr(78), "yz");
  // Row 2 still begins with the 'c' from above, so a scroll by one line would show up here.
  EXPECT_EQ(page.rowText(1).substr(0, 4), "    ");  // nothing scrolled or wrapped to the top
  page.locate(24, 1);
  page.print("ok", false);
  EXPECT_EQ(page.rowText(24).substr(0, 2), "ok");
}

TEST(Page, PositionsOffTheGridAndBadColoursAreServiceErrors) {
  Page page;
  for (const auto& [row, column] :
       {std::pair{0, 1}, std::pair{26, 1}, std::pair{1, 0}, std::pair{25, 81}}) {
    const std::string error = test::serviceErrorOf([&] { page.locate(row, column); });
    EXPECT_EQ(error, "Illegal function call: text position row " + std::to_string(row) +
                         ", column " + std::to_string(column) + " is off the 80x25 grid");
  }
  EXPECT_EQ(test::serviceErrorOf([&] { page.setTextColor(16); }),
            "Illegal function call: colour 16");
  EXPECT_EQ(test::serviceErrorOf([&] { page.line(0, 0, 1, 1, -1); }),
            "Illegal function call: colour -1");
  EXPECT_FALSE(test::serviceErrorOf([&] { page.cell(26, 1); }).empty());
  // The refused colour 16 has left the initial text colour in place.
  EXPECT_EQ(page.textColor(), 7);
}

TEST(Page, LinesAndBoxesIncludeTheirEndsAndAreClippedAtTheEdges) {
  Page page;
  page.line(10, 5, 14, 5, 15);
  page.line(20, 9, 20, 5, 15);  // drawn from either end
  page.line(30, 30, 33, 33, 15);
  for (int x = 10; x <= 14; ++x) EXPECT_EQ(page.pixel(x, 5), 15);
  EXPECT_EQ(page.pixel(9, 5), 0);
  EXPECT_EQ(page.pixel(15, 5), 0);
  for (int y = 5; y <= 9; ++y) EXPECT_EQ(page.pixel(20, y), 15);
  for (int i = 0; i <= 3; ++i) EXPECT_EQ(page.pixel(30 + i, 30 + i), 15);

  page.box(100, 50, 104, 53, 1);
  // The corners are given in reverse order, and the box lies 100 pixels right of the outlined one,
  // so the loop below checks both at once.
  page.filledBox(204, 53, 200, 50, 2);
  int outline = 0;
  for (int y = 50; y <= 53; ++y) {
    for (int x = 100; x <= 104; ++x) {
      const bool edge = x == 100 || x == 104 || y == 50 || y == 53;
      outline += edge;
      EXPECT_EQ(page.pixel(x, y), edge ? 1 : 0) << x << "," << y;
      EXPECT_EQ(page.pixel(x + 100, y), 2);
    }
  }
  // Two rows of 5 and two sides of 2 between them: the corners count once.
  EXPECT_EQ(outline, 14);

  // Both ends lie off the page on the diagonal x = y. Clipping must keep the line on it, so it
  // enters at (0, 0) and leaves at (349, 349), in the last row.
  page.line(-50, -50, 700, 700, 9);
  page.filledBox(630, 340, 900, 900, 9);
  EXPECT_EQ(page.pixel(0, 0), 9);
  EXPECT_EQ(page.pixel(349, 349), 9);
  EXPECT_EQ(page.pixel(639, 349), 9);
  // Reading a pixel off the page gives -1, not an error.
  EXPECT_EQ(page.pixel(640, 0), -1);
}

// A 10x2 image (two bytes a plane slice) with the colours 0..9 in its first
// row and 15 - that in its second.
std::vector<std::int16_t> testImage() {
  std::vector<std::uint8_t> colors;
  for (int x = 0; x < 10; ++x) colors.push_back(static_cast<std::uint8_t>(x));
  for (int x = 0; x < 10; ++x) colors.push_back(static_cast<std::uint8_t>(15 - x));
  return packImage(10, 2, colors);
}

TEST(Page, ImagePutCombinesEveryPixelByItsAction) {
  const std::vector<std::int16_t> image = testImage();
  struct Case {
    PutAction action;
    int (*expected)(int screen, int picture);
  };
  for (const Case& c : {
           Case{PutAction::Or, [](int s, int p) { return s | p; }},
           Case{PutAction::And, [](int s, int p) { return s & p; }},
           Case{PutAction::Preset, [](int, int p) { return 15 - p; }},
           Case{PutAction::Pset, [](int, int p) { return p; }},
           Case{PutAction::Xor, [](int s, int p) { return s ^ p; }},
       }) {
    Page page;
    // Colour 5 has bits 0 and 2 set, and the picture runs through the colours 0 to 15, so each
    // action meets set and clear bits on both sides. Picture colour 3, for example, gives 7 with
    // Or, 1 with And, 12 with Preset and 6 with Xor.
    page.filledBox(0, 0, 639, 349, 5);
    page.putImage(100, 200, image, c.action);
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 10; ++x) {
        const int picture = y == 0 ? x : 15 - x;
        EXPECT_EQ(page.pixel(100 + x, 200 + y), c.expected(5, picture))
            << static_cast<int>(c.action) << " at " << x << "," << y;
      }
    }
    // The picture's second byte has six unused bits after pixel 9; they must not reach the screen,
    // nor may the row below or the column to the left change.
    EXPECT_EQ(page.pixel(110, 200), 5);
    EXPECT_EQ(page.pixel(100, 202), 5);
    EXPECT_EQ(page.pixel(99, 200), 5);
  }
}

TEST(Page, ImageBlocksHoldPlaneSlicesOfEachRowHighBitLeftmost) {
  // Row 0 of a 9x1 image: pixel 0 colour 1, pixel 1 colour 2, pixel 2
  // colour 4, pixel 3 colour 8, pixel 8 colour 15.
  const std::vector<std::uint8_t> colors = {1, 2, 4, 8, 0, 0, 0, 0, 15};
  const std::vector<std::int16_t> image = packImage(9, 1, colors);
  ASSERT_EQ(imageBlockBytes(9, 1), 12u);
  ASSERT_EQ(image.size(), 6u);
  std::vector<int> bytes;
  for (std::size_t i = 0; i < 12; ++i) bytes.push_back(tableByte(image, i));
  // After the four bytes of width and height come two bytes for each of four planes, from colour
  // bit 0 upward. Pixel 8 opens the second byte of a slice, and colour 15 sets it in all four
  // planes.
  EXPECT_EQ(bytes, (std::vector<int>{9, 0, 1, 0,  // width, height
                                     0x80, 0x80, 0x40, 0x80, 0x20, 0x80, 0x10, 0x80}));
  EXPECT_EQ(static_cast<std::uint16_t>(image[2]), 0x8080);  // words are little-endian
}

TEST(Page, ImagesAreClippedAtThePageEdgeAndMustFitTheirTable) {
  Page page;
  const std::vector<std::int16_t> image = testImage();
  page.putImage(635, 349, image, PutAction::Pset);
  // Column 639 shows the picture's column 639 - 635 = 4, whose colour in the first row is 4.
  EXPECT_EQ(page.pixel(639, 349), 4);
  page.putImage(-5, -1, image, PutAction::Pset);
  // Clipping at the left and top skips picture pixels instead of shifting them: the corner shows
  // column 5 of the second row.
  EXPECT_EQ(page.pixel(0, 0), 15 - 5);

  // The image needs 4 + 2 rows * 4 planes * 2 bytes = 20 bytes, or 10 words; one word less must be
  // refused.
  std::vector<std::int16_t> tooShort = image;
  tooShort.pop_back();
  EXPECT_EQ(test::serviceErrorOf([&] { page.putImage(0, 0, tooShort, PutAction::Pset); }),
            "Illegal function call: a 10x2 image does not fit its table of 9 words");
  // The header claims 300x300 pixels with two words of data behind it, so the size has to be
  // checked before drawing.
  const std::vector<std::int16_t> huge = {300, 300, 0, 0};
  EXPECT_FALSE(test::serviceErrorOf([&] { page.putImage(0, 0, huge, PutAction::Xor); }).empty());
  const std::vector<std::int16_t> empty = {0, 0};
  page.putImage(0, 0, empty, PutAction::Pset);  // nothing to draw
}

TEST(Page, ClearBlanksPixelsAndCellsAndKeepsTheTextColour) {
  Page page;
  page.setTextColor(12);
  page.locate(10, 10);
  page.print("x");
  page.filledBox(0, 0, 20, 20, 3);
  const std::uint64_t before = page.version();
  page.clear();
  // Clearing counts as a change of the page, so the version must grow.
  EXPECT_GT(page.version(), before);
  EXPECT_EQ(page.cell(10, 10), TextCell{});
  EXPECT_EQ(page.pixel(5, 5), 0);
  EXPECT_EQ(page.textColor(), 12);
  EXPECT_EQ(page.cursorRow(), 1);
  // Blank rows come out as bare line ends, without their 80 blanks.
  EXPECT_EQ(page.screenText(), std::string(25, '\n'));
}

}  // namespace
}  // namespace qv
