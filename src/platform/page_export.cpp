#include "platform/page_export.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/ega_palette.h"
#include "platform/service_error.h"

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

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

void writePagePng(const Page& page, const std::filesystem::path& path, int width, int height) {
  if (width < 1 || height < 1 || width > 16 * Page::kWidth || height > 16 * Page::kHeight) {
    cannotWrite(path, "bad size");
  }
  errno = 0;
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) cannotWrite(path, systemReason("cannot open"));
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    cannotWrite(path, "out of memory");
  }
  std::vector<png_byte> row(static_cast<std::size_t>(width));
  // libpng reports errors by a long jump back here; nothing above holds a
  // resource that the jump would leak except what is released below.
  errno = 0;
  if (setjmp(png_jmpbuf(png))) {
    const std::string reason = systemReason("write error");
    png_destroy_write_struct(&png, &info);
    cannotWrite(path, reason);
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_color palette[Page::kColors];
  for (int i = 0; i < Page::kColors; ++i) {
    palette[i] = {kEgaPalette[i].red, kEgaPalette[i].green, kEgaPalette[i].blue};
  }
  png_set_PLTE(png, info, palette, Page::kColors);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      row[static_cast<std::size_t>(x)] =
          static_cast<png_byte>(page.pixel(x * Page::kWidth / width, y * Page::kHeight / height));
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  errno = 0;
  if (std::fclose(file.release()) != 0) cannotWrite(path, systemReason("write error"));
}

void writePageText(const Page& page, const std::filesystem::path& path) {
  errno = 0;
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) cannotWrite(path, systemReason("cannot open"));
  const std::string text = page.screenText();
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), file.get()) != text.size()) {
    cannotWrite(path, systemReason("write error"));
  }
  errno = 0;
  if (std::fclose(file.release()) != 0) cannotWrite(path, systemReason("write error"));
}

}  // namespace qv
