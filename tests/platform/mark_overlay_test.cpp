// The marks drawn over the presented page: each changes only its square,
// the dot and the corners lie where they should, and the dragged piece is
// drawn in page colours with its clear pixels left alone; the platform's
// frame gets them (not in the classic look), and its status is shown once
// with the frame.
#include <gtest/gtest.h>

#include <vector>

#include "page/page.h"
#include "platform/headless_platform.h"
#include "platform/mark_overlay.h"

namespace qv {
namespace {

// Palette index 7 is also the number given in each SquareMark below, so the marked square has the
// colour its mark names.
constexpr Rgb kGrey = kEgaPalette[7];
// Covers x 103 to 146 and y 145 to 181, with its middle at (125, 163) by integer division.
constexpr PageRect kSquare{103, 145, 44, 37};

// A frame of light grey pixels.
std::vector<std::uint8_t> greyPage() {
  std::vector<std::uint8_t> rgba;
  for (int i = 0; i < Page::kWidth * Page::kHeight; ++i) {
    rgba.insert(rgba.end(), {kGrey.red, kGrey.green, kGrey.blue, 255});
  }
  return rgba;
}

// Reads one pixel from rows of four bytes each, top row first. Each read also checks that the
// alpha byte is still 255, so a mark that changed the opacity would fail in any test that looks at
// it.
Rgb at(const std::vector<std::uint8_t>& rgba, int x, int y) {
  const std::size_t i =
      4 * (static_cast<std::size_t>(y) * Page::kWidth + static_cast<std::size_t>(x));
  EXPECT_EQ(rgba[i + 3], 255);
  return Rgb{rgba[i], rgba[i + 1], rgba[i + 2]};
}

// The right and bottom edges are exclusive: x = 146 is inside kSquare and x = 147 is not.
bool inside(const PageRect& r, int x, int y) {
  return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}

TEST(MarkOverlay, EachMarkStaysInsideItsSquare) {
  for (const MarkKind kind : {MarkKind::LastMove, MarkKind::Selected, MarkKind::Target,
                              MarkKind::CaptureTarget, MarkKind::DragSource, MarkKind::DragOver}) {
    // Names the kind in a failure message, since the loop runs the same checks for all of them.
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
    // Without this a mark that drew nothing would pass, as the loop only looks at pixels that
    // differ from the grey.
    EXPECT_GT(changed, 20);
  }
}

TEST(MarkOverlay, ATintLeavesAPieceOnTheSquareAlone) {
  std::vector<std::uint8_t> pixels = greyPage();
  // A white pixel of a piece in the square's middle.
  const int cx = kSquare.x + kSquare.width / 2;
  const int cy = kSquare.y + kSquare.height / 2;
  const std::size_t i = 4 * (static_cast<std::size_t>(cy) * Page::kWidth + cx);
  // Only the three colour bytes are set; alpha keeps the 255 that at() expects.
  pixels[i] = pixels[i + 1] = pixels[i + 2] = 0xFF;
  for (const MarkKind kind : {MarkKind::LastMove, MarkKind::Selected}) {
    std::vector<std::uint8_t> tinted = pixels;
    drawMarks(BoardMarks{{SquareMark{kSquare, kind, 7}}, std::nullopt}, tinted);
    EXPECT_EQ(at(tinted, cx, cy), kEgaPalette[15]);
    // The grey pixel beside the white one must change, which shows that the tint was drawn and
    // passed over the white pixel only because of its colour.
    EXPECT_NE(at(tinted, cx + 1, cy), kGrey);
  }
}

TEST(MarkOverlay, ADotSitsInTheMiddleAndCornersInTheCorners) {
  const int cx = kSquare.x + kSquare.width / 2;
  const int cy = kSquare.y + kSquare.height / 2;
  // The last column and row inside the square, hence the - 1; one further would test a pixel that
  // no mark may touch.
  const int right = kSquare.x + kSquare.width - 1;
  const int bottom = kSquare.y + kSquare.height - 1;
  std::vector<std::uint8_t> dot = greyPage();
  drawMarks(BoardMarks{{SquareMark{kSquare, MarkKind::Target, 7}}, std::nullopt}, dot);
  // The dot darkens the ground, so less red than the grey is enough to find it without fixing its
  // exact shade.
  EXPECT_LT(at(dot, cx, cy).red, kGrey.red);
  for (const auto& [x, y] : {std::pair{kSquare.x, kSquare.y}, std::pair{right, bottom}}) {
    EXPECT_EQ(at(dot, x, y), kGrey);
  }
  std::vector<std::uint8_t> corners = greyPage();
  drawMarks(BoardMarks{{SquareMark{kSquare, MarkKind::CaptureTarget, 7}}, std::nullopt}, corners);
  // The middle stays clear, where the plain target has its dot; that is how the two kinds differ.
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
  // Stored row by row: 15 and a clear pixel on top, 0 and 12 below. Colour 0 is drawn as black, so
  // it must not be taken for clear.
  sprite.pixels = {15, MarkSprite::kClear, 0, 12};
  // One place well inside and two across the edges. At (-1, -1) only the pixel at offset (1, 1)
  // lands on the page, at (0, 0), and it must show colour 12.
  for (const PagePoint at_ : {PagePoint{10, 20}, PagePoint{639, 349}, PagePoint{-1, -1}}) {
    std::vector<std::uint8_t> pixels = greyPage();
    sprite.at = at_;
    drawMarks(BoardMarks{{}, sprite}, pixels);
    const auto expect = [&](int dx, int dy, const Rgb& colour) {
      const int x = at_.x + dx;
      const int y = at_.y + dy;
      // Offsets that fall off the page are skipped, since at() would index outside the buffer or
      // into a neighbouring row.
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

// A back end that keeps the frames and statuses it is to show.
class FramePlatform : public HeadlessPlatform {
 public:
  std::vector<std::uint8_t> frame;
  std::vector<PlayerStatus> shown;

 protected:
  void showFrame(std::span<const std::uint8_t> rgba, bool changed) override {
    // Keeps the last changed frame as a copy, so a present that reports no change leaves the
    // earlier pixels here for comparison.
    if (changed) frame.assign(rgba.begin(), rgba.end());
  }
  void statusShown(const PlayerStatus& status) override { shown.push_back(status); }
};

TEST(PlatformFrame, TheMarksGoOverTheFrameUnlessClassic) {
  FramePlatform platform;
  // filledBox takes its far corner as inclusive, hence the - 1. The fill gives the square the
  // colour 7 that the mark names.
  platform.page().filledBox(kSquare.x, kSquare.y, kSquare.x + kSquare.width - 1,
                            kSquare.y + kSquare.height - 1, 7);
  platform.present();
  // A copy, because each later present may overwrite the platform's frame.
  const std::vector<std::uint8_t> plain = platform.frame;
  platform.showMarks(BoardMarks{{SquareMark{kSquare, MarkKind::Selected, 7}}, std::nullopt});
  platform.present();
  const int cx = kSquare.x + kSquare.width / 2;
  const int cy = kSquare.y + kSquare.height / 2;
  EXPECT_NE(at(platform.frame, cx, cy), at(plain, cx, cy));
  EXPECT_EQ(at(platform.frame, kSquare.x - 1, cy), at(plain, kSquare.x - 1, cy));
  platform.setClassic(true);
  platform.present();
  EXPECT_EQ(platform.frame, plain);
  platform.setClassic(false);
  // showMarks is not called again: the classic look only hides the marks, and they return when it
  // is turned off.
  platform.present();
  EXPECT_NE(platform.frame, plain);
  // The page itself never holds a mark.
  EXPECT_EQ(platform.page().pixel(cx, cy), 7);
}

TEST(PlatformFrame, TheStatusIsShownOnceWithTheNextFrame) {
  FramePlatform platform;
  PlayerStatus status;
  status.notice = "You now play Black";
  platform.showStatus(status);
  status.notice.clear();
  status.depth = 4;
  // Two statuses before one frame are merged: the later depth of 4 counts, but the empty notice
  // does not wipe out the one still waiting to be shown.
  platform.showStatus(status);
  platform.present();
  platform.present();
  // The second present has no new status, so the count stays at 1.
  ASSERT_EQ(platform.shown.size(), 1u);
  EXPECT_EQ(platform.shown[0].notice, "You now play Black");
  EXPECT_EQ(platform.shown[0].depth, 4);
}

TEST(PlatformFrame, APressMovedAndReleasedIsADrag) {
  FramePlatform platform;
  platform.pressAt({100, 100});
  platform.moveTo({150, 120});
  // The hold gives the place of the press, the present place and whether it has become a drag.
  EXPECT_EQ(platform.pointerHold(), (PointerHold{{100, 100}, {150, 120}, true}));
  EXPECT_EQ(platform.readPointer(), std::nullopt);  // nothing until the release
  platform.releaseAt({160, 130});
  EXPECT_EQ(platform.pointerHold(), std::nullopt);
  // The gesture ends where the button was released, (160, 130), not at the last move to (150,
  // 120).
  EXPECT_EQ(platform.readPointer(), (PointerGesture{{100, 100}, {160, 130}, true}));
}

}  // namespace
}  // namespace qv
