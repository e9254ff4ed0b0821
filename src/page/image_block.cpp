/*
 * Converts images between one colour per pixel and the planar word table of image_block.h. The row
 * slice size and the pixel offset are each worked out in one helper, so packImage writes and
 * imagePixel reads by the same arithmetic. The size check in page.cpp relies on imageBlockBytes,
 * which uses that slice size too.
 */
#include "page/image_block.h"

namespace qv {
namespace {

constexpr std::size_t kHeaderBytes = 4;
constexpr int kPlanes = 4;

// Rounds up to whole bytes: a width of 9 gives (9 + 7) / 8 = 2.
std::size_t rowSliceBytes(int width) {
  return (static_cast<std::size_t>(width) + 7) / 8;
}

// For width 9, pixel (8, 1) in plane 2 lies at 4 + (1 * 4 + 2) * 2 + 8 / 8 = 17.
std::size_t pixelByteOffset(int width, int x, int y, int plane) {
  return kHeaderBytes + (static_cast<std::size_t>(y) * kPlanes + plane) * rowSliceBytes(width) +
         static_cast<std::size_t>(x) / 8;
}

}  // namespace

std::size_t imageBlockBytes(int width, int height) {
  return kHeaderBytes + kPlanes * static_cast<std::size_t>(height) * rowSliceBytes(width);
}

int imageWidth(std::span<const std::int16_t> image) {
  // Read as unsigned, so a stored -1 means 65535 and a size is never negative.
  return image.empty() ? 0 : static_cast<std::uint16_t>(image[0]);
}

int imageHeight(std::span<const std::int16_t> image) {
  return image.size() < 2 ? 0 : static_cast<std::uint16_t>(image[1]);
}

std::uint8_t tableByte(std::span<const std::int16_t> table, std::size_t index) {
  const auto word = static_cast<std::uint16_t>(table[index / 2]);
  return static_cast<std::uint8_t>(index % 2 == 0 ? word & 0xFF : word >> 8);
}

int imagePixel(std::span<const std::int16_t> image, int x, int y) {
  const int width = imageWidth(image);
  const unsigned bit = 0x80u >> (x % 8);
  int color = 0;
  for (int plane = 0; plane < kPlanes; ++plane) {
    // Each plane gives one bit of the colour: set in planes 1 and 3, it makes 2 + 8 = 10.
    if (tableByte(image, pixelByteOffset(width, x, y, plane)) & bit) color |= 1 << plane;
  }
  return color;
}

// `colors` must hold at least width * height entries; only the low four bits of each are kept.
std::vector<std::int16_t> packImage(int width, int height, std::span<const std::uint8_t> colors) {
  std::vector<std::uint8_t> bytes(imageBlockBytes(width, height), 0);
  bytes[0] = static_cast<std::uint8_t>(width & 0xFF);
  bytes[1] = static_cast<std::uint8_t>(width >> 8);
  bytes[2] = static_cast<std::uint8_t>(height & 0xFF);
  bytes[3] = static_cast<std::uint8_t>(height >> 8);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int color = colors[static_cast<std::size_t>(y) * width + x];
      for (int plane = 0; plane < kPlanes; ++plane) {
        if (color & (1 << plane)) bytes[pixelByteOffset(width, x, y, plane)] |= 0x80u >> (x % 8);
      }
    }
  }
  std::vector<std::int16_t> words((bytes.size() + 1) / 2, 0);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Joined as unsigned, so a high byte of 0x80 or more sets the sign bit without disturbing the
    // low byte.
    auto word = static_cast<std::uint16_t>(words[i / 2]);
    word |= static_cast<std::uint16_t>(i % 2 == 0 ? bytes[i] : bytes[i] << 8);
    words[i / 2] = static_cast<std::int16_t>(word);
  }
  return words;
}

}  // namespace qv
