#include "platform/mark_overlay.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "page/page.h"

namespace qv {
namespace {

constexpr Rgb kTint{0xFF, 0xFF, 0x55};
constexpr double kLastMoveStrength = 0.35;
constexpr double kSelectedStrength = 0.6;
constexpr Rgb kShade{0x00, 0x00, 0x00};
constexpr double kTargetStrength = 0.45;
constexpr double kLiftedFade = 0.6;
constexpr Rgb kFrame{0xFF, 0xFF, 0xFF};
constexpr double kFrameStrength = 0.7;
// The page is shown 4:3, its pixels taller than wide: a dot round on the
// screen is this much lower than wide in page pixels.
constexpr double kPixelAspect = 350.0 / 480.0;
constexpr double kDotRadius = 6.5;
// A capture target's corners: the corner triangles within this fraction of
// the square's size.
constexpr double kCornerSize = 0.24;
constexpr int kSubsamples = 4;

std::uint8_t mix(std::uint8_t under, std::uint8_t over, double strength) {
  return static_cast<std::uint8_t>(std::lround(under + (over - under) * strength));
}

// One pixel of the frame: red, green, blue (and alpha, left alone).
using Pixel = std::uint8_t*;

void blend(Pixel pixel, const Rgb& colour, double strength) {
  pixel[0] = mix(pixel[0], colour.red, strength);
  pixel[1] = mix(pixel[1], colour.green, strength);
  pixel[2] = mix(pixel[2], colour.blue, strength);
}

Pixel pixelAt(std::span<std::uint8_t> rgba, int x, int y) {
  return rgba.data() +
         4 * (static_cast<std::size_t>(y) * Page::kWidth + static_cast<std::size_t>(x));
}

// Calls paint(pixel, u, v) for every pixel of the area on the page, with
// (u, v) the pixel's centre relative to the area's centre.
template <typename Paint>
void forEachPixel(const PageRect& area, std::span<std::uint8_t> rgba, Paint paint) {
  const int left = std::max(area.x, 0);
  const int top = std::max(area.y, 0);
  const int right = std::min(area.x + area.width, Page::kWidth);
  const int bottom = std::min(area.y + area.height, Page::kHeight);
  const double centreX = area.x + area.width / 2.0;
  const double centreY = area.y + area.height / 2.0;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      paint(pixelAt(rgba, x, y), x + 0.5 - centreX, y + 0.5 - centreY);
    }
  }
}

// The share of a pixel (centre u, v) that lies where `inside` holds.
template <typename Inside>
double coverage(double u, double v, Inside inside) {
  int hits = 0;
  for (int i = 0; i < kSubsamples; ++i) {
    for (int j = 0; j < kSubsamples; ++j) {
      const double su = u + (i + 0.5) / kSubsamples - 0.5;
      const double sv = v + (j + 0.5) / kSubsamples - 0.5;
      if (inside(su, sv)) ++hits;
    }
  }
  return static_cast<double>(hits) / (kSubsamples * kSubsamples);
}

// Whether the pixel shows the colour.
bool shows(const Pixel pixel, const Rgb& colour) {
  return pixel[0] == colour.red && pixel[1] == colour.green && pixel[2] == colour.blue;
}

void drawSquareMark(const SquareMark& mark, std::span<std::uint8_t> pixels) {
  const double halfWidth = mark.area.width / 2.0;
  const double halfHeight = mark.area.height / 2.0;
  const Rgb square = kEgaPalette[mark.squareColor & 15];
  // The square tinted where it shows its own colour, so that a piece on it
  // keeps its colours.
  const auto tintSquare = [&](double strength) {
    forEachPixel(mark.area, pixels, [&](Pixel p, double, double) {
      if (shows(p, square)) blend(p, kTint, strength);
    });
  };
  // The square shaded where `inside` covers it, pixel by pixel as far as it
  // covers each.
  const auto shadeWhere = [&](auto inside) {
    forEachPixel(mark.area, pixels, [&](Pixel p, double u, double v) {
      if (const double share = coverage(u, v, inside); share > 0) {
        blend(p, kShade, kTargetStrength * share);
      }
    });
  };
  switch (mark.kind) {
    case MarkKind::LastMove:
      tintSquare(kLastMoveStrength);
      break;
    case MarkKind::Selected:
      tintSquare(kSelectedStrength);
      break;
    case MarkKind::Target: {
      const auto inDot = [](double su, double sv) {
        const double dy = sv / kPixelAspect;
        return su * su + dy * dy <= kDotRadius * kDotRadius;
      };
      shadeWhere(inDot);
      break;
    }
    case MarkKind::CaptureTarget: {
      const auto inCorner = [&](double su, double sv) {
        const double fromSide = 1 - std::abs(su) / halfWidth;
        const double fromTop = 1 - std::abs(sv) / halfHeight;
        return fromSide + fromTop < 2 * kCornerSize;
      };
      shadeWhere(inCorner);
      break;
    }
    case MarkKind::DragSource: {
      forEachPixel(mark.area, pixels, [&](Pixel p, double, double) {
        blend(p, square, kLiftedFade);
        blend(p, kTint, kSelectedStrength);
      });
      break;
    }
    case MarkKind::DragOver: {
      // Three pixels wide at the sides, two high at top and bottom: about
      // as thick on the 4:3 screen.
      forEachPixel(mark.area, pixels, [&](Pixel p, double u, double v) {
        if (std::abs(u) > halfWidth - 3 || std::abs(v) > halfHeight - 2) {
          blend(p, kFrame, kFrameStrength);
        }
      });
      break;
    }
  }
}

void drawSprite(const MarkSprite& sprite, std::span<std::uint8_t> pixels) {
  for (int y = 0; y < sprite.height; ++y) {
    for (int x = 0; x < sprite.width; ++x) {
      const std::int8_t colour =
          sprite.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(sprite.width) +
                        static_cast<std::size_t>(x)];
      const int px = sprite.at.x + x;
      const int py = sprite.at.y + y;
      if (colour == MarkSprite::kClear || px < 0 || py < 0 || px >= Page::kWidth ||
          py >= Page::kHeight) {
        continue;
      }
      const Rgb& shown = kEgaPalette[static_cast<std::size_t>(colour & 15)];
      const Pixel pixel = pixelAt(pixels, px, py);
      pixel[0] = shown.red;
      pixel[1] = shown.green;
      pixel[2] = shown.blue;
    }
  }
}

}  // namespace

void drawMarks(const BoardMarks& marks, std::span<std::uint8_t> pixels) {
  if (pixels.size() < 4 * static_cast<std::size_t>(Page::kWidth) * Page::kHeight) return;
  for (const SquareMark& mark : marks.squares) drawSquareMark(mark, pixels);
  if (marks.draggedPiece) drawSprite(*marks.draggedPiece, pixels);
}

}  // namespace qv
