#include "platform/page_export.h"

#include <png.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <vector>

#include "platform/ega_palette.h"
#include "platform/service_error.h"

namespace qv {
namespace {

[[noreturn]] void cannotWrite(const std::filesystem::path& path, const std::string& why) {
  throw ServiceError(path.string() + ": cannot be written (" + why + ")");
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

void writePagePng(const Page& page, const std::filesystem::path& path, int width, int height) {
  if (width < 1 || height < 1 || width > 16 * Page::kWidth || height > 16 * Page::kHeight) {
    cannotWrite(path, "bad size");
  }
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) cannotWrite(path, "cannot open");
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    cannotWrite(path, "out of memory");
  }
  std::vector<png_byte> row(static_cast<std::size_t>(width));
  // libpng reports errors by a long jump back here; nothing above holds a
  // resource that the jump would leak except what is released below.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    cannotWrite(path, "write error");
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
  if (std::fflush(file.get()) != 0) cannotWrite(path, "write error");
}

void writePageText(const Page& page, const std::filesystem::path& path) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << page.screenText();
  out.close();
  if (!out) cannotWrite(path, "write error");
}

}  // namespace qv
