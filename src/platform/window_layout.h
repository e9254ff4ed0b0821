// Where the page stands in the window.
#pragma once

#include <optional>

#include "page/page.h"

namespace qv {

struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool operator==(const PixelRect&) const = default;
};

// The shape the page is shown in: 4:3 as on an EGA monitor (pixels taller
// than wide), or the page's own 640:350 with square pixels.
struct DisplayShape {
  int width;
  int height;
};
DisplayShape displayShape(bool squarePixels);

// The largest rectangle of that shape inside the area, centred (the rest is
// black bars).
PixelRect letterbox(int areaWidth, int areaHeight, DisplayShape shape);

// The page pixel under a point of the window's drawing area (in the area's
// pixels, fractions allowed) when the page stands at `page` in it; nothing
// for a point on the black bars or outside the area.
std::optional<PagePoint> pagePointAt(const PixelRect& page, double x, double y);

// The same for a pointer already pressed on the page, which may wander off
// it: a point off the page counts as the nearest page pixel at its edge.
PagePoint pagePointNear(const PixelRect& page, double x, double y);

// The window's first size: the shape at the largest of the scales 1, 1.5, 2,
// 2.5 and 3 (of 640 pixels wide) that fits in nine tenths of the desktop, and
// at scale 1 when none does.
PixelRect initialWindowSize(int desktopWidth, int desktopHeight, DisplayShape shape);

}  // namespace qv
