#include <gtest/gtest.h>

#include "app_icon.h"
#include "page/ega_palette.h"

namespace qv::tools {
namespace {

// A 2x2 knight: black, white; see-through, light grey.
PieceArt smallKnight() {
  PieceArt art;
  art.width = 2;
  art.height = 2;
  art.picture = {0, 15, 0, 7};
  art.mask = {15, 15, 0, 15};
  return art;
}

TEST(AppIcon, TheCanvasIsAFramedGreenSquareWithTheKnightInItsMiddle) {
  const std::vector<std::uint8_t> canvas = iconCanvas(smallKnight());
  ASSERT_EQ(canvas.size(), std::size_t{kIconCanvas * kIconCanvas});
  const auto at = [&](int x, int y) { return canvas[y * kIconCanvas + x]; };
  for (int i = 0; i < kIconCanvas; ++i) {
    EXPECT_EQ(at(i, 0), color::kWhite);
    EXPECT_EQ(at(i, kIconCanvas - 1), color::kWhite);
    EXPECT_EQ(at(0, i), color::kWhite);
    EXPECT_EQ(at(kIconCanvas - 1, i), color::kWhite);
  }
  EXPECT_EQ(at(1, 1), color::kGreen);
  EXPECT_EQ(at(19, 19), color::kBlack);
  EXPECT_EQ(at(20, 19), color::kWhite);
  EXPECT_EQ(at(19, 20), color::kGreen);  // the knight's see-through pixel
  EXPECT_EQ(at(20, 20), color::kLightGrey);
  EXPECT_EQ(at(21, 20), color::kGreen);
}

// Each pixel of the icon is the average colour of the canvas area under it,
// at any size; alpha is always opaque.
TEST(AppIcon, EveryPixelAveragesTheCanvasAreaItCovers) {
  const PieceArt knight = smallKnight();
  const std::vector<std::uint8_t> canvas = iconCanvas(knight);
  const auto canvasRed = [&](double x, double y) {
    return static_cast<double>(
        kEgaPalette[canvas[static_cast<int>(y) * kIconCanvas + static_cast<int>(x)]].red);
  };
  for (const int size : {16, 20, 40, 48, 80}) {
    SCOPED_TRACE(size);
    const std::vector<std::uint8_t> rgba = iconPixels(knight, size);
    ASSERT_EQ(rgba.size(), 4u * size * size);
    const double scale = static_cast<double>(kIconCanvas) / size;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        // The average by sampling the area finely.
        double sum = 0;
        constexpr int kSamples = 20;
        for (int sy = 0; sy < kSamples; ++sy) {
          for (int sx = 0; sx < kSamples; ++sx) {
            sum +=
                canvasRed((x + (sx + 0.5) / kSamples) * scale, (y + (sy + 0.5) / kSamples) * scale);
          }
        }
        const std::uint8_t* pixel = &rgba[4 * (y * size + x)];
        EXPECT_NEAR(pixel[0], sum / (kSamples * kSamples), 3.0) << x << "," << y;
        EXPECT_EQ(pixel[3], 255);
      }
    }
  }
  // At the canvas's own scale the icon is the canvas in EGA colours.
  const std::vector<std::uint8_t> same = iconPixels(knight, kIconCanvas);
  const Rgb grey = kEgaPalette[color::kLightGrey];
  const std::uint8_t* pixel = &same[4 * (20 * kIconCanvas + 20)];
  EXPECT_EQ((Rgb{pixel[0], pixel[1], pixel[2]}), grey);
}

}  // namespace
}  // namespace qv::tools
