// Rows 21 and 22 of the panel, which no other text uses but a long book
// list: a refused command says why there until the next text is entered.
#pragma once

#include <string_view>

#include "page/text_screen.h"

namespace qv {

inline constexpr int kNoticeRow = 21;
inline constexpr int kNoticeRows = 2;

// The text in light red from column 52 of row 21, in the panel's 29 columns,
// and onto row 22 when it is longer: the reason in brackets at its end on a
// row of its own where both parts fit, else broken at blanks, else (only so
// is it whole) in full rows; a text longer than both rows is cut. Returns the
// rows it takes.
int showNotice(TextScreen& screen, std::string_view text);
// Blanks the rows that showNotice took.
void clearNotice(TextScreen& screen, int rows);

}  // namespace qv
