/*
 * Writes a small EGA page to PNG and text files and reads them back to compare pixels, bytes and
 * error messages. The fixture draws one page with known marks in its corners and top rows, and the
 * page tests sample just those marks. PNG files are read with libpng directly, so the writer is
 * checked by code other than its own. Each test works in its own folder, which is removed when it
 * ends.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "common/service_error.h"
#include "page/ega_palette.h"
#include "platform/page_export.h"
#include "support/temp_folder.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;
  // Pixels are stored row by row with no range check, so a test must assert the width and height
  // before it calls this.
  Rgb at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// A file that can't be opened or decoded gives a 0 by 0 picture instead of a failure here; the
// callers' ASSERT_EQ on the size then stops the test before `at` indexes an empty vector.
Picture readPng(const fs::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  Picture picture;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return picture;
  // The format must be set between the two read calls and before PNG_IMAGE_SIZE, which computes
  // the buffer size from it: three bytes per pixel here.
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return picture;
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  for (std::size_t i = 0; i + 2 < bytes.size(); i += 3) {
    picture.pixels.push_back({bytes[i], bytes[i + 1], bytes[i + 2]});
  }
  return picture;
}

class PageExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test::freshTempFolder(
        "export_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Box c covers columns 40c to 40c + 39 in rows 0 to 9, so the sixteen boxes fill the 640
    // columns exactly.
    for (int c = 0; c < 16; ++c) page_.filledBox(c * 40, 0, c * 40 + 39, 9, c);
    // A single pixel in the bottom left corner shows up a picture that is flipped or loses its
    // last row.
    page_.setPixel(0, 349, 12);
    page_.setTextColor(10);
    // The last cell of the grid: the text export must reach row 25 and column 80 to find the Q.
    page_.locate(25, 80);
    page_.print("Q", false);
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
  Page page_;
};

TEST_F(PageExportTest, ThePngHoldsThePageInTheEgaColours) {
  writePagePng(page_, dir_ / "page.png");
  const Picture picture = readPng(dir_ / "page.png");
  ASSERT_EQ(picture.width, 640);
  ASSERT_EQ(picture.height, 350);
  for (int c = 0; c < 16; ++c) EXPECT_EQ(picture.at(c * 40 + 20, 5), kEgaPalette[c]) << c;
  EXPECT_EQ(picture.at(0, 349), kEgaPalette[12]);
  EXPECT_EQ(picture.at(1, 349), kEgaPalette[0]);
  // Two entries are pinned to literal values, since the comparisons above use the palette on both
  // sides and would pass with wrong colours in it.
  EXPECT_EQ(kEgaPalette[7], (Rgb{0xAA, 0xAA, 0xAA}));
  EXPECT_EQ(kEgaPalette[9], (Rgb{0x55, 0x55, 0xFF}));
}

TEST_F(PageExportTest, AScaledPngRepeatsEachPixel) {
  writePagePng(page_, dir_ / "big.png", 960, 720);
  const Picture picture = readPng(dir_ / "big.png");
  ASSERT_EQ(picture.width, 960);
  ASSERT_EQ(picture.height, 720);
  // Page pixel (40, 9) is colour 1, (40, 10) is black: rows 18..20 and 20..21 of the picture.
  EXPECT_EQ(picture.at(60, 18), kEgaPalette[1]);
  // The width grows by 960 / 640 = 1.5, so columns 60 and 61 fall on page column 40 (61 / 1.5 =
  // 40.67), while 59 falls on 39.
  EXPECT_EQ(picture.at(61, 18), kEgaPalette[1]);
  EXPECT_EQ(picture.at(59, 18), kEgaPalette[0]);  // page x 39 is colour 0
  EXPECT_EQ(picture.at(60, 21), kEgaPalette[0]);
  EXPECT_EQ(picture.at(0, 719), kEgaPalette[12]);
}

TEST_F(PageExportTest, TheTextFileHoldsTheGridRows) {
  writePageText(page_, dir_ / "page.txt");
  std::ifstream in(dir_ / "page.txt");
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  // The 24 blank rows come out as bare newlines, without trailing spaces, but the 79 blanks before
  // the Q are kept because they set its column.
  EXPECT_EQ(text, std::string(24, '\n') + std::string(79, ' ') + "Q\n");
}

TEST_F(PageExportTest, ATrueColourPngKeepsEveryPixelAndItsAlpha) {
  // 3x2: red, green, blue half transparent; white, black transparent, grey.
  const std::vector<std::uint8_t> rgba = {255, 0,   0,   255, 0, 255, 0, 255, 0,   0,   255, 128,
                                          255, 255, 255, 255, 0, 0,   0, 0,   128, 128, 128, 255};
  writeRgbaPng(dir_ / "icon.png", 3, 2, rgba);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, (dir_ / "icon.png").c_str()));
  EXPECT_EQ(image.width, 3u);
  EXPECT_EQ(image.height, 2u);
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> back(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, back.data(), 0, nullptr));
  EXPECT_EQ(back, rgba);
  // A buffer that does not match the size is refused before anything is written.
  EXPECT_THROW(writeRgbaPng(dir_ / "short.png", 3, 3, rgba), ServiceError);
  // An empty buffer does match a size of 0 by 0, so this case needs a refusal of its own beside
  // the length check.
  EXPECT_THROW(writeRgbaPng(dir_ / "none.png", 0, 0, {}), ServiceError);
  EXPECT_FALSE(fs::exists(dir_ / "short.png"));
}

// Each failure says the system's reason: a missing folder, a folder in the
// file's place, a full device.
TEST_F(PageExportTest, AnUnwritablePathIsAServiceErrorNamingItAndTheReason) {
  fs::create_directories(dir_ / "folder.png");
  std::vector<std::pair<fs::path, std::string>> cases = {
      {dir_ / "missing" / "page.png", "No such file or directory"},
      {dir_ / "folder.png", "Is a directory"},
  };
  // Linux's /dev/full opens normally and fails only when data is written, so this case needs the
  // writer to notice errors after the open. Systems without the device skip it.
  if (fs::exists("/dev/full")) cases.push_back({"/dev/full", "No space left on device"});
  for (const auto& [path, reason] : cases) {
    const std::string expected = path.string() + ": cannot be written (" + reason + ")";
    for (const bool png : {true, false}) {
      try {
        png ? writePagePng(page_, path) : writePageText(page_, path);
        // Reached only when the writer returns normally; without it a missing exception would pass
        // unnoticed.
        ADD_FAILURE() << "no error for " << path;
      } catch (const ServiceError& e) {
        EXPECT_EQ(std::string(e.what()), expected);
      }
    }
  }
}

}  // namespace
}  // namespace qv
