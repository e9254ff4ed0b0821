/*
 * Writes a page as a paletted PNG or as text, and RGBA pixels as a PNG with alpha. The two PNG
 * writers check their sizes, then hand writePng a function that makes one row at a time, so the
 * encoder needs only a single row buffer. Failures leave as a ServiceError naming the path, with
 * the system's reason where errno holds one.
 */
#include "platform/page_export.h"

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "common/service_error.h"
#include "page/ega_palette.h"

namespace qv {
namespace {

[[noreturn]] void cannotWrite(const std::filesystem::path& path, const std::string& why) {
  throw ServiceError(path.string() + ": cannot be written (" + why + ")");
}

// The system's reason for the last failed call, or `otherwise` when it gave
// none.
std::string systemReason(const char* otherwise) {
  return errno != 0 ? std::strerror(errno) : otherwise;
}

// Closes the file when an exception leaves the writer. The result of fclose is lost here, so the
// successful path closes the file itself.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// Writes a PNG of `width` x `height` pixels whose rows `fillRow` makes, one
// after the other, into a buffer of `rowBytes`; a paletted one gets the EGA
// palette.
template <typename FillRow>
void writePng(const std::filesystem::path& path, int width, int height, int colorType,
              std::size_t rowBytes, FillRow fillRow) {
  // Cleared so that systemReason cannot report an error left over from an earlier call.
  errno = 0;
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) cannotWrite(path, systemReason("cannot open"));
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    cannotWrite(path, "out of memory");
  }
  // Made before setjmp, so the buffer is still alive after a jump back and the throw there frees
  // it.
  std::vector<png_byte> row(rowBytes);
  // libpng reports errors by a long jump back here; nothing above holds a
  // resource that the jump would leak except what is released below.
  errno = 0;
  if (setjmp(png_jmpbuf(png))) {
    const std::string reason = systemReason("write error");
    png_destroy_write_struct(&png, &info);
    cannotWrite(path, reason);
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_color palette[Page::kColors];
  if (colorType == PNG_COLOR_TYPE_PALETTE) {
    for (int i = 0; i < Page::kColors; ++i) {
      palette[i] = {kEgaPalette[i].red, kEgaPalette[i].green, kEgaPalette[i].blue};
    }
    png_set_PLTE(png, info, palette, Page::kColors);
  }
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    fillRow(y, row.data());
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  errno = 0;
  // Closing writes out what is still buffered, so a full disk may show only now. release() gives
  // up ownership first, which keeps FileCloser from closing the file a second time.
  if (std::fclose(file.release()) != 0) cannotWrite(path, systemReason("write error"));
}

}  // namespace

void writePagePng(const Page& page, const std::filesystem::path& path, int width, int height) {
  // The upper bounds also keep the products in the scaling below well within an int.
  if (width < 1 || height < 1 || width > 16 * Page::kWidth || height > 16 * Page::kHeight) {
    cannotWrite(path, "bad size");
  }
  writePng(path, width, height, PNG_COLOR_TYPE_PALETTE, static_cast<std::size_t>(width),
           [&](int y, png_byte* row) {
             for (int x = 0; x < width; ++x) {
               // Integer division picks the nearest page pixel at or before the scaled position.
               // At a width of 1280 on the 640-pixel page, x = 0 and 1 both read column 0 and x =
               // 1279 reads column 639, so the index stays on the page.
               row[x] = static_cast<png_byte>(
                   page.pixel(x * Page::kWidth / width, y * Page::kHeight / height));
             }
           });
}

void writeRgbaPng(const std::filesystem::path& path, int width, int height,
                  std::span<const std::uint8_t> rgba) {
  // The sides are tested before the product, so no negative side is turned into a huge unsigned
  // one. The buffer must match exactly: 2 x 3 pixels take 24 bytes.
  if (width < 1 || height < 1 || width > kMaxRgbaPngSide || height > kMaxRgbaPngSide ||
      rgba.size() != 4 * static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    cannotWrite(path, "bad size");
  }
  const std::size_t rowBytes = 4 * static_cast<std::size_t>(width);
  writePng(path, width, height, PNG_COLOR_TYPE_RGB_ALPHA, rowBytes, [&](int y, png_byte* row) {
    const auto from = rgba.begin() + static_cast<std::ptrdiff_t>(rowBytes) * y;
    std::copy(from, from + static_cast<std::ptrdiff_t>(rowBytes), row);
  });
}

void writePageText(const Page& page, const std::filesystem::path& path) {
  errno = 0;
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) cannotWrite(path, systemReason("cannot open"));
  const std::string text = page.screenText();
  errno = 0;
  // A short count means the write failed; the exception then closes the file through its owner.
  if (std::fwrite(text.data(), 1, text.size(), file.get()) != text.size()) {
    cannotWrite(path, systemReason("write error"));
  }
  errno = 0;
  if (std::fclose(file.release()) != 0) cannotWrite(path, systemReason("write error"));
}

}  // namespace qv
