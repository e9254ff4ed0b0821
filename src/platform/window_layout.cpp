/*
 * Computes where the page stands in a drawing area and turns points of that area back into page
 * pixels. letterbox makes the rectangle, and the two point functions divide by its size, so both
 * first handle an empty one. Nothing here keeps state.
 */
#include "platform/window_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "page/page.h"

namespace qv {

DisplayShape displayShape(bool squarePixels) {
  return squarePixels ? DisplayShape{640, 350} : DisplayShape{640, 480};
}

// An area of 1920 by 1080 with the shape 640:480 is relatively wider, so the height stays 1080,
// the width becomes 1440 and x becomes 240. The products are 64-bit so that large areas do not
// overflow.
PixelRect letterbox(int areaWidth, int areaHeight, DisplayShape shape) {
  if (areaWidth <= 0 || areaHeight <= 0) return {};
  PixelRect rect;
  // Full width when the area is relatively taller than the shape.
  if (static_cast<std::int64_t>(areaWidth) * shape.height <=
      static_cast<std::int64_t>(areaHeight) * shape.width) {
    rect.width = areaWidth;
    rect.height =
        static_cast<int>(static_cast<std::int64_t>(areaWidth) * shape.height / shape.width);
  } else {
    rect.height = areaHeight;
    rect.width =
        static_cast<int>(static_cast<std::int64_t>(areaHeight) * shape.width / shape.height);
  }
  // Integer division can give 0 for a very thin area.
  rect.width = std::max(rect.width, 1);
  rect.height = std::max(rect.height, 1);
  rect.x = (areaWidth - rect.width) / 2;
  rect.y = (areaHeight - rect.height) / 2;
  return rect;
}

std::optional<PagePoint> pagePointAt(const PixelRect& page, double x, double y) {
  if (page.width <= 0 || page.height <= 0) return std::nullopt;
  // Rounding down keeps -0.5 off the page, where a plain cast would make it 0.
  const double column = std::floor((x - page.x) * Page::kWidth / page.width);
  const double row = std::floor((y - page.y) * Page::kHeight / page.height);
  if (column < 0 || column >= Page::kWidth || row < 0 || row >= Page::kHeight) return std::nullopt;
  return PagePoint{static_cast<int>(column), static_cast<int>(row)};
}

PagePoint pagePointNear(const PixelRect& page, double x, double y) {
  if (page.width <= 0 || page.height <= 0) return {};
  const double column = std::floor((x - page.x) * Page::kWidth / page.width);
  const double row = std::floor((y - page.y) * Page::kHeight / page.height);
  return PagePoint{static_cast<int>(std::clamp(column, 0.0, Page::kWidth - 1.0)),
                   static_cast<int>(std::clamp(row, 0.0, Page::kHeight - 1.0))};
}

PixelRect initialWindowSize(int desktopWidth, int desktopHeight, DisplayShape shape) {
  // On a desktop of 1920 by 1080 the shape 640:480 gets scale 2, as 960 rows fit in 972.
  for (const int halves : {6, 5, 4, 3, 2}) {
    const int width = shape.width * halves / 2;
    const int height = shape.height * halves / 2;
    if (width * 10 <= desktopWidth * 9 && height * 10 <= desktopHeight * 9) {
      return {0, 0, width, height};
    }
  }
  return {0, 0, shape.width, shape.height};
}

}  // namespace qv
