/*
 * Paints the knight onto a small canvas of EGA colour numbers, then resamples that canvas to the
 * requested size as RGBA bytes. iconPixels calls iconCanvas itself, so a caller needs just one of
 * the two.
 */
#include "app_icon.h"

#include <algorithm>
#include <cmath>

#include "page/ega_palette.h"

namespace qv::tools {
namespace {

constexpr std::uint8_t kFrame = color::kWhite;  // the board's grid lines
constexpr std::uint8_t kSquare = color::kGreen;

}  // namespace

std::vector<std::uint8_t> iconCanvas(const PieceArt& knight) {
  std::vector<std::uint8_t> canvas(kIconCanvas * kIconCanvas, kSquare);
  for (int i = 0; i < kIconCanvas; ++i) {
    canvas[i] = canvas[(kIconCanvas - 1) * kIconCanvas + i] = kFrame;
    canvas[i * kIconCanvas] = canvas[i * kIconCanvas + kIconCanvas - 1] = kFrame;
  }
  // A 36-pixel piece starts at (40 - 36) / 2 = 2. The art must not exceed the canvas in either
  // direction, or the indexes below leave it.
  const int left = (kIconCanvas - knight.width) / 2;
  const int top = (kIconCanvas - knight.height) / 2;
  for (int y = 0; y < knight.height; ++y) {
    for (int x = 0; x < knight.width; ++x) {
      const std::size_t from = static_cast<std::size_t>(y * knight.width + x);
      // Where the mask is 0 the green square or the frame stays visible.
      if (knight.mask[from] == 0) continue;
      canvas[static_cast<std::size_t>((top + y) * kIconCanvas + left + x)] = knight.picture[from];
    }
  }
  return canvas;
}

std::vector<std::uint8_t> iconPixels(const PieceArt& knight, int size) {
  const std::vector<std::uint8_t> canvas = iconCanvas(knight);
  // Keeps the division below away from zero. The buffer has the clamped size, so a request for
  // 2000 returns 1024 x 1024 pixels.
  size = std::clamp(size, 1, 1024);
  std::vector<std::uint8_t> rgba(4 * static_cast<std::size_t>(size) * size);
  const double scale = static_cast<double>(kIconCanvas) / size;  // canvas pixels a pixel
  for (int ty = 0; ty < size; ++ty) {
    for (int tx = 0; tx < size; ++tx) {
      // The canvas area [x0, x1) x [y0, y1) under this pixel, each canvas
      // pixel weighted by how much of it lies inside.
      const double x0 = tx * scale, x1 = (tx + 1) * scale;
      const double y0 = ty * scale, y1 = (ty + 1) * scale;
      double sum[3] = {0, 0, 0};
      for (int sy = static_cast<int>(y0); sy < kIconCanvas && sy < y1; ++sy) {
        // Height of the overlap between canvas row sy and the target pixel. At size 32 the scale
        // is 1.25, so target row 0 takes row 0 with weight 1 and row 1 with 0.25.
        const double h = std::min<double>(sy + 1, y1) - std::max<double>(sy, y0);
        for (int sx = static_cast<int>(x0); sx < kIconCanvas && sx < x1; ++sx) {
          const double w = std::min<double>(sx + 1, x1) - std::max<double>(sx, x0);
          const Rgb c = kEgaPalette[canvas[static_cast<std::size_t>(sy * kIconCanvas + sx)]];
          sum[0] += w * h * c.red;
          sum[1] += w * h * c.green;
          sum[2] += w * h * c.blue;
        }
      }
      std::uint8_t* out = &rgba[4 * (static_cast<std::size_t>(ty) * size + tx)];
      for (int i = 0; i < 3; ++i) {
        // The weights of one pixel add up to its area, scale * scale, so this division turns the
        // sum into an average.
        out[i] = static_cast<std::uint8_t>(std::lround(sum[i] / (scale * scale)));
      }
      out[3] = 255;
    }
  }
  return rgba;
}

}  // namespace qv::tools
