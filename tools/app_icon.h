// The program's icon, drawn from the piece art: the white knight on a green
// board square inside the board's white grid line.
#pragma once

#include <cstdint>
#include <vector>

#include "piece_art.h"

namespace qv::tools {

// The side of the icon at the art's own scale: one pixel a pixel of the
// piece art, a 36x36 piece centred in it, a white frame of one pixel.
inline constexpr int kIconCanvas = 40;

// The icon at its own scale as EGA colour numbers, row by row.
std::vector<std::uint8_t> iconCanvas(const PieceArt& knight);

// The icon `size` x `size` pixels (1 to 1024), four bytes a pixel (red,
// green, blue, alpha), row by row: each pixel the average of the canvas
// area it covers, so that every size keeps the picture's proportions.
std::vector<std::uint8_t> iconPixels(const PieceArt& knight, int size);

}  // namespace qv::tools
