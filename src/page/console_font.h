// The 8x14 text font of the page, compiled in from the system's console font
// at build time. One byte a row from the top, the leftmost pixel in the high
// bit.
#pragma once

#include <array>
#include <cstdint>

namespace qv {

using Glyph = std::array<std::uint8_t, 14>;

// Glyphs by character code (Latin-1); control codes are empty.
extern const std::array<Glyph, 256> kConsoleFont;

}  // namespace qv
