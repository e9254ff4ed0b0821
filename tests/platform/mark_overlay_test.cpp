// The marks drawn over the presented page: each changes only its square,
// the dot and the corners lie where they should, and the dragged piece is
// drawn in page colours with its clear pixels left alone.
#include <gtest/gtest.h>

#include <vector>

#include "page/page.h"
#include "platform/mark_overlay.h"

namespace qv {
namespace {

constexpr Rgb kGrey = kEgaPalette[7];
constexpr PageRect kSquare{103, 145, 44, 37};

// A frame of light grey pixels.
std::vector<std::uint8_t> greyPage() {
  std::vector<std::uint8_t> rgba;
  for (int i = 0; i < Page::kWidth * Page::kHeight; ++i) {
    rgba.insert(rgba.end(), {kGrey.red, kGrey.green, kGrey.blue, 255});
  }
  return rgba;
}

Rgb at(const std::vector<std::uint8_t>& rgba, int x, int y) {
  const std::size_t i =
      4 * (static_cast<std::size_t>(y) * Page::kWidth + static_cast<std::size_t>(x));
  EXPECT_EQ(rgba[i + 3], 255);
  return Rgb{rgba[i], rgba[i + 1], rgba[i + 2]};
}

bool inside(const PageRect& r, int x, int y) {
  return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

TEST(MarkOverlay, EachMarkStaysInsideItsSquare) {
  for (const MarkKind kind : {MarkKind::LastMove, MarkKind::Selected, MarkKind::Target,
                              MarkKind::CaptureTarget, MarkKind::DragSource, MarkKind::DragOver}) {
    SCOPED_TRACE(static_cast<int>(kind));
    std::vector<std::uint8_t> pixels = greyPage();
    drawMarks(BoardMarks{{SquareMark{kSquare, kind, 7}}, std::nullopt}, pixels);
    int changed = 0;
    for (int y = 0; y < Page::kHeight; ++y) {
      for (int x = 0; x < Page::kWidth; ++x) {
        if (at(pixels, x, y) == kGrey) continue;
        ASSERT_TRUE(inside(kSquare, x, y)) << x << "," << y;
        ++changed;
      }
    }
    EXPECT_GT(changed, 20);
  }
}

TEST(MarkOverlay, ATintLeavesAPieceOnTheSquareAlone) {
  std::vector<std::uint8_t> pixels = greyPage();
  // A white pixel of a piece in the square's middle.
  const int cx = kSquare.x + kSquare.width / 2;
  const int cy = kSquare.y + kSquare.height / 2;
  const std::size_t i = 4 * (static_cast<std::size_t>(cy) * Page::kWidth + cx);
  pixels[i] = pixels[i + 1] = pixels[i + 2] = 0xFF;
  for (const MarkKind kind : {MarkKind::LastMove, MarkKind::Selected}) {
    std::vector<std::uint8_t> tinted = pixels;
    drawMarks(BoardMarks{{SquareMark{kSquare, kind, 7}}, std::nullopt}, tinted);
    EXPECT_EQ(at(tinted, cx, cy), kEgaPalette[15]);
    EXPECT_NE(at(tinted, cx + 1, cy), kGrey);
  }
}

TEST(MarkOverlay, ADotSitsInTheMiddleAndCornersInTheCorners) {
  const int cx = kSquare.x + kSquare.width / 2;
  const int cy = kSquare.y + kSquare.height / 2;
  const int right = kSquare.x + kSquare.width - 1;
  const int bottom = kSquare.y + kSquare.height - 1;
  std::vector<std::uint8_t> dot = greyPage();
  drawMarks(BoardMarks{{SquareMark{kSquare, MarkKind::Target, 7}}, std::nullopt}, dot);
  EXPECT_LT(at(dot, cx, cy).red, kGrey.red);
  for (const auto& [x, y] : {std::pair{kSquare.x, kSquare.y}, std::pair{right, bottom}}) {
    EXPECT_EQ(at(dot, x, y), kGrey);
  }
  std::vector<std::uint8_t> corners = greyPage();
  drawMarks(BoardMarks{{SquareMark{kSquare, MarkKind::CaptureTarget, 7}}, std::nullopt}, corners);
  EXPECT_EQ(at(corners, cx, cy), kGrey);
  for (const auto& [x, y] : {std::pair{kSquare.x, kSquare.y}, std::pair{right, kSquare.y},
                             std::pair{kSquare.x, bottom}, std::pair{right, bottom}}) {
    EXPECT_LT(at(corners, x, y).red, kGrey.red) << x << "," << y;
  }
}

TEST(MarkOverlay, TheDraggedPieceIsDrawnInPageColoursAndClipped) {
  MarkSprite sprite;
  sprite.width = 2;
  sprite.height = 2;
  sprite.pixels = {15, MarkSprite::kClear, 0, 12};
  for (const PagePoint at_ : {PagePoint{10, 20}, PagePoint{639, 349}, PagePoint{-1, -1}}) {
    std::vector<std::uint8_t> pixels = greyPage();
    sprite.at = at_;
    drawMarks(BoardMarks{{}, sprite}, pixels);
    const auto expect = [&](int dx, int dy, const Rgb& colour) {
      const int x = at_.x + dx;
      const int y = at_.y + dy;
      if (x >= 0 && y >= 0 && x < Page::kWidth && y < Page::kHeight) {
        EXPECT_EQ(at(pixels, x, y), colour) << x << "," << y;
      }
    };
    expect(0, 0, kEgaPalette[15]);
    expect(1, 0, kGrey);
    expect(0, 1, kEgaPalette[0]);
    expect(1, 1, kEgaPalette[12]);
  }
}

}  // namespace
}  // namespace qv
