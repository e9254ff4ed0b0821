/*
 * Writes small PIECES.EGA files into temporary folders, loads them through loadPieceImages and
 * compares either the error text or the filled image table. The data follows a 7-byte header and
 * is cut into twelve blocks of 800 bytes, each opening with a width word and a height word. Each
 * refusal test also checks that pieceImages is still all zero, so a failed load leaves no
 * half-filled table. The first test reads the file in QV_PROGRAM_DIR instead, which has to exist
 * before the test runs.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "board/board.h"
#include "common/service_error.h"
#include "page/image_block.h"
#include "platform/disk_files.h"
#include "support/temp_folder.h"
#include "ui/piece_images.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Turns a load into text a test can compare: the message of the ServiceError, or the final return
// when none was thrown. Other exceptions pass through to the test.
std::string loadError(const fs::path& dir, UiState& ui) {
  try {
    loadPieceImages(*makeDiskFileService({dir, {}}), ui);
  } catch (const ServiceError& e) {
    return e.what();
  }
  return "";
}

TEST(PieceImages, TheBuiltFileHoldsSixPicturesAndMasksThatFitTheirSquares) {
  UiState ui;
  // Stops here on failure, since the loop below would otherwise measure a table that was never
  // filled.
  ASSERT_EQ(loadError(QV_PROGRAM_DIR, ui), "");
  for (int type = 1; type <= 6; ++type) {
    const std::span<const std::int16_t> picture(ui.pieceImages.data() + UiState::pictureBlock(type),
                                                400);
    const std::span<const std::int16_t> mask(ui.pieceImages.data() + UiState::maskBlock(type), 400);
    const int width = imageWidth(picture);
    const int height = imageHeight(picture);
    EXPECT_GT(width, 20) << type;
    EXPECT_LE(width, 40) << type;
    EXPECT_GT(height, 20) << type;
    EXPECT_LE(height, 36) << type;
    EXPECT_LE(imageBlockBytes(width, height), 800u);
    EXPECT_EQ(imageWidth(mask), width);
    EXPECT_EQ(imageHeight(mask), height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const int m = imagePixel(mask, x, y);
        ASSERT_TRUE(m == 0 || m == 15);
        // Where the square shows through, the picture is 0 too.
        if (m == 0) {
          ASSERT_EQ(imagePixel(picture, x, y), 0) << type << " " << x << "," << y;
        }
      }
    }
  }
  EXPECT_EQ(ui.pictureBuffer, (std::array<std::int16_t, 401>{}));
}

TEST(PieceImages, MissingOrOversizedFilesAreRefusedNamingTheFile) {
  const fs::path dir = test::freshTempFolder("piece_images_test");
  UiState ui;
  EXPECT_EQ(loadError(dir, ui), "PIECES.EGA: File not found");

  // Bytes 5 and 6 hold the data length, low byte first: 9602 is 0x2582, stored as 0x82, 0x25. That
  // is two bytes more than the 4800 words of the table take.
  std::vector<char> bytes = {
      '\xFD', 0, 0, 0, 0, static_cast<char>(9602 & 0xFF), static_cast<char>(9602 >> 8)};
  bytes.resize(7 + 9602, 0x11);
  // The temporary stream closes at the end of this statement, so the bytes are written out before
  // loadError opens the file.
  std::ofstream(dir / "PIECES.EGA", std::ios::binary).write(bytes.data(), bytes.size());
  EXPECT_EQ(loadError(dir, ui),
            "PIECES.EGA: 9602 data bytes do not fit the image table of 9600 bytes");
  EXPECT_EQ(ui.pieceImages, (std::array<std::int16_t, 4800>{}));  // nothing written
  fs::remove_all(dir);
}

// A block whose header asks for more than its 400 words could never be put:
// the file is refused at the load, naming it and the block, not at the first
// drawing. An image that fills its block exactly is accepted.
TEST(PieceImages, AnImageLargerThanItsBlockIsRefusedAtTheLoad) {
  const fs::path dir = test::freshTempFolder("piece_images_block_test");
  const auto write = [&](int block, int width, int height) {
    std::vector<char> bytes = {'\xFD', 0, 0, 0, 0, static_cast<char>(9600 & 0xFF), 9600 >> 8};
    bytes.resize(7 + 9600, 0);
    // Gives each of the twelve blocks a 1x1 image through the low bytes of its width and height,
    // so that a refusal can come from the block under test alone.
    for (int other = 0; other < 12; ++other) bytes[7 + 800 * other] = bytes[9 + 800 * other] = 1;
    char* image = bytes.data() + 7 + 800 * block;
    image[0] = static_cast<char>(width & 0xFF);
    image[1] = static_cast<char>(width >> 8);
    image[2] = static_cast<char>(height & 0xFF);
    image[3] = static_cast<char>(height >> 8);
    std::ofstream(dir / "PIECES.EGA", std::ios::binary).write(bytes.data(), bytes.size());
  };
  UiState ui;
  write(0, 65535, 248);  // what the fuzzer found: drawing it failed
  EXPECT_EQ(loadError(dir, ui),
            "PIECES.EGA: the pawn's picture is 65535x248 pixels, more than its block of 400 words "
            "holds");
  EXPECT_EQ(ui.pieceImages, (std::array<std::int16_t, 4800>{}));  // nothing written
  // A row of 8 pixels takes 4 bytes and the two size words another 4: 200 rows need 4 + 4 * 200 =
  // 804 bytes, 199 rows exactly 800.
  write(11, 8, 200);                                              // 804 bytes
  EXPECT_EQ(loadError(dir, ui),
            "PIECES.EGA: the king's mask is 8x200 pixels, more than its block of 400 words holds");
  write(11, 8, 199);  // 800 bytes: the whole block
  EXPECT_EQ(loadError(dir, ui), "");
  EXPECT_EQ(ui.pieceImages[UiState::maskBlock(kKing) + 1], 199);
  fs::remove_all(dir);
}

// Files that would leave the board without pieces: a header that announces
// no data, a file of zeros, data that ends inside the last image.
TEST(PieceImages, AFileTooSmallForTheTwelveImagesIsRefusedNamingWhatIsMissing) {
  const fs::path dir = test::freshTempFolder("piece_images_small_test");
  const auto write = [&](const std::vector<char>& bytes) {
    std::ofstream(dir / "PIECES.EGA", std::ios::binary).write(bytes.data(), bytes.size());
  };
  std::vector<char> full(7 + 9600, 0);
  // Byte 0 stays 0 in this header, and the load of `full` at the end is still expected to succeed.
  full[5] = static_cast<char>(9600 & 0xFF);
  full[6] = static_cast<char>(9600 >> 8);
  for (int block = 0; block < 12; ++block) full[7 + 800 * block] = full[9 + 800 * block] = 8;
  std::vector<char> zeroImages = full;
  std::fill(zeroImages.begin() + 7, zeroImages.end(), 0);
  std::vector<char> cut = full;
  // Lowers the announced length but not the file's size: 8820 ends 20 bytes into the last block,
  // which starts at 800 * 11 = 8800, while its 8x8 image needs 4 + 4 * 8 = 36.
  cut[5] = static_cast<char>(8820 & 0xFF);
  cut[6] = static_cast<char>(8820 >> 8);
  const std::string noData =
      "PIECES.EGA: 0 data bytes, too few for the pawn's picture (its block starts at byte 0)";
  // The first two cases share a message because the announced length decides, not the file's size:
  // the second file has 9600 bytes behind a header that says 0.
  const std::vector<std::pair<std::vector<char>, std::string>> cases = {
      {{'\xFD', 0, 0, 0, 0, 0, 0}, noData},
      {std::vector<char>(7 + 9600, 0), noData},
      {zeroImages, "PIECES.EGA: the pawn's picture is empty (0x0 pixels)"},
      {cut,
       "PIECES.EGA: 8820 data bytes, too few for the king's mask of 8x8 pixels (it needs "
       "bytes 8800 to 8835)"},
  };
  for (const auto& [bytes, message] : cases) {
    write(bytes);
    UiState ui;
    EXPECT_EQ(loadError(dir, ui), message);
    EXPECT_EQ(ui.pieceImages, (std::array<std::int16_t, 4800>{}));
  }
  write(full);
  UiState ui;
  EXPECT_EQ(loadError(dir, ui), "");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace qv
