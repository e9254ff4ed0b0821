// The box the window shows an error in: drawn over the page and waited on by
// the window's own loop, so that the program stays in charge while it is
// open (an exit signal or closing the window still ends it).
#pragma once

#include <string_view>

#include "page/page.h"

namespace qv {

// Draws a framed box in the middle of `page` with the title, `message`
// wrapped at blanks onto as many rows as it needs (at most 56 characters a
// row, 12 rows), and how to close it.
void drawErrorBox(Page& page, std::string_view message);

}  // namespace qv
