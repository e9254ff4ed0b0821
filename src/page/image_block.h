// The layout of an image in a word table, shared by the image put of the page
// and the tools that make image files.
//
// Word 0 is the width in pixels, word 1 the height in rows; the pixel data
// follow row by row from the top, each row as four plane slices of
// ceil(width / 8) bytes: the plane of colour bit 1 first, then 2, 4 and 8.
// Within a slice the leftmost pixel is the high bit of the first byte. Words
// are little-endian: byte 2k of the table is the low byte of word k.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace qv {

// Bytes an image of that size takes, header words included.
std::size_t imageBlockBytes(int width, int height);

int imageWidth(std::span<const std::int16_t> image);
int imageHeight(std::span<const std::int16_t> image);

// Byte `index` of a word table.
std::uint8_t tableByte(std::span<const std::int16_t> table, std::size_t index);

// The colour (0..15) of pixel (x, y) of the image; the caller keeps (x, y)
// inside the image and the image inside the table.
int imagePixel(std::span<const std::int16_t> image, int x, int y);

// An image of `width` x `height` from its colours, row by row from the top.
std::vector<std::int16_t> packImage(int width, int height, std::span<const std::uint8_t> colors);

}  // namespace qv
