/*
 * Feeds short piece drawings to parsePieceArt and checks either the image table built from them or
 * the exact error text. The good drawing and several of the faulty ones come from source(), which
 * varies only the knight, so the expected line numbers depend on its layout.
 */
#include <gtest/gtest.h>

#include <span>

#include "page/image_block.h"
#include "piece_art.h"

namespace qv::tools {
namespace {

// Six small pieces; the knight has every kind of pixel.
std::string source(const std::string& knight = "..0F\n.7A.\n") {
  return "# comment\npawn\n0F\n\nknight\n" + knight +
         "\nbishop\n0\n\nrook\n0\n\nqueen\n0\n\nking\nF\n";
}

TEST(PieceArt, EachPixelBecomesPictureAndMask) {
  std::array<PieceArt, 6> pieces;
  std::string error;
  ASSERT_TRUE(parsePieceArt(source(), pieces, error)) << error;
  const std::vector<std::int16_t> table = pieceImageTable(pieces);
  ASSERT_EQ(table.size(), 4800u);
  // The table holds six pictures and then six masks, 400 values each. The knight is second, so its
  // picture starts at 400 and its mask at 2400 + 400 = 2800.
  const std::span<const std::int16_t> picture(table.data() + 400, 400);  // knight
  const std::span<const std::int16_t> mask(table.data() + 2400 + 400, 400);
  EXPECT_EQ(imageWidth(picture), 4);
  EXPECT_EQ(imageHeight(picture), 2);
  // Both '.' and '0' give picture 0; only the mask tells them apart, 0 for '.' and 15 for a drawn
  // pixel. 'A' gives 10.
  const int expectedPicture[2][4] = {{0, 0, 0, 15}, {0, 7, 10, 0}};
  const int expectedMask[2][4] = {{0, 0, 15, 15}, {0, 15, 15, 0}};
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(imagePixel(picture, x, y), expectedPicture[y][x]) << x << "," << y;
      EXPECT_EQ(imagePixel(mask, x, y), expectedMask[y][x]) << x << "," << y;
    }
  }
  EXPECT_EQ(imageWidth(std::span<const std::int16_t>(table.data() + 2000, 400)), 1);  // king
}

TEST(PieceArt, FaultySourcesAreRefusedWithTheLine) {
  struct Case {
    std::string text;
    std::string error;
  };
  for (const Case& c : {
           Case{source("0F\n0\n"), "line 7: a row of 1 pixels in a piece 2 wide"},
           Case{source(std::string(41, 'F') + "\n"), "line 6: wider than 40 pixels"},
           Case{source([] {
                  std::string rows;
                  for (int i = 0; i < 37; ++i) rows += "F\n";
                  return rows;
                }()),
                "line 42: higher than 36 rows"},
           Case{source("0x\n"), "line 6: 'x' is no pixel ('.', 0-9 or A-F)"},
           Case{"0F\n", "line 1: pixels outside a piece (a piece starts with its name)"},
           Case{"pawn\n0\n\npawn\n0\n", "line 4: pawn is drawn twice"},
           Case{"pawn\n0\n", "the knight is missing"},
       }) {
    std::array<PieceArt, 6> pieces;
    std::string error;
    EXPECT_FALSE(parsePieceArt(c.text, pieces, error));
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
}  // namespace qv::tools
