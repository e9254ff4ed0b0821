// The page written out: as a PNG picture and as the text of its grid; and
// any picture in true colour as a PNG.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "page/page.h"

namespace qv {

// A paletted PNG of the page in the EGA colours, `width` x `height` pixels
// (the page scaled to that size by nearest neighbour; 960x720 gives the 4:3
// shape of the window). A failure is a ServiceError naming the file.
void writePagePng(const Page& page, const std::filesystem::path& path, int width = Page::kWidth,
                  int height = Page::kHeight);

// The largest side of a picture for writeRgbaPng.
inline constexpr int kMaxRgbaPngSide = 4096;

// A PNG with an alpha channel from `rgba`, four bytes a pixel (red, green,
// blue, alpha), row by row from the top. A failure, a size out of range or
// a buffer of the wrong length included, is a ServiceError naming the file.
void writeRgbaPng(const std::filesystem::path& path, int width, int height,
                  std::span<const std::uint8_t> rgba);

// The 25 rows of the text grid (Page::screenText) as a text file.
void writePageText(const Page& page, const std::filesystem::path& path);

}  // namespace qv
