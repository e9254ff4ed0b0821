// Row 21 of the panel, which no other text uses: a refused command says why
// there until the next text is entered.
#pragma once

#include <string_view>

#include "page/text_screen.h"

namespace qv {

inline constexpr int kNoticeRow = 21;

// The text in light red from column 52 (cut to the panel's 29 columns).
void showNotice(TextScreen& screen, std::string_view text);
void clearNotice(TextScreen& screen);

}  // namespace qv
