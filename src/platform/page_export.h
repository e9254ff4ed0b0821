// The page written out: as a PNG picture and as the text of its grid.
#pragma once

#include <filesystem>

#include "platform/page.h"

namespace qv {

// A paletted PNG of the page in the EGA colours, `width` x `height` pixels
// (the page scaled to that size by nearest neighbour; 960x720 gives the 4:3
// shape of the window). A failure is a ServiceError naming the file.
void writePagePng(const Page& page, const std::filesystem::path& path, int width = Page::kWidth,
                  int height = Page::kHeight);

// The 25 rows of the text grid (Page::screenText) as a text file.
void writePageText(const Page& page, const std::filesystem::path& path);

}  // namespace qv
