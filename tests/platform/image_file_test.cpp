/*
 * Loads small image files from an in-memory store into tables of 16-bit words and checks the
 * layout, the byte order and the refusals. A file has a seven-byte header whose bytes 5 and 6 hold
 * the number of data bytes, low byte first, and the data follow directly. The round trip relies on
 * imageFileBytes writing the layout that loadImageFile reads.
 */
#include <gtest/gtest.h>

#include "platform/image_file.h"
#include "support/memory_files.h"
#include "support/service_error_text.h"

namespace qv {
namespace {

using test::MemoryFiles;

TEST(ImageFile, DataBytesAfterTheHeaderFillTheTableFromItsFirstByte) {
  MemoryFiles files;
  // Marker and the two ignored words are anything; count 5.
  files.put("IMG", std::vector<std::uint8_t>{0x12, 0xAB, 0xCD, 0xEF, 0x01, 5, 0, 0x11, 0x22, 0x33,
                                             0x44, 0x55, 0x99});
  // The filler 0x7777 shows which bytes were written: 0x55 replaces only the low half of the third
  // word, and 0x99 lies past the count.
  std::vector<std::int16_t> table(4, 0x7777);
  loadImageFile(files, "IMG", table);
  EXPECT_EQ(static_cast<std::uint16_t>(table[0]), 0x2211);
  EXPECT_EQ(static_cast<std::uint16_t>(table[1]), 0x4433);
  EXPECT_EQ(static_cast<std::uint16_t>(table[2]), 0x7755);  // an odd count keeps the high byte
  EXPECT_EQ(static_cast<std::uint16_t>(table[3]), 0x7777);  // beyond the count: untouched
}

TEST(ImageFile, WrittenFilesReadBack) {
  MemoryFiles files;
  const std::vector<std::int16_t> data = {1, -2, 300, 0x7FFF};
  const std::vector<std::uint8_t> bytes = imageFileBytes(data);
  // Seven header bytes and four words of two bytes each, so the count checked below is 8.
  EXPECT_EQ(bytes.size(), 7u + 8u);
  EXPECT_EQ(bytes[5], 8);
  EXPECT_EQ(bytes[6], 0);
  files.put("IMG", bytes);
  std::vector<std::int16_t> table(4, 0);
  loadImageFile(files, "IMG", table);
  EXPECT_EQ(table, data);
}

TEST(ImageFile, ACountBeyondTheTableOrTheFileIsRefusedNamingTheFile) {
  MemoryFiles files;
  std::vector<std::uint8_t> tooMuch = {0xFD, 0, 0, 0, 0, 9, 0};
  // The file really holds its nine bytes, so the refusal can only come from the table's size.
  tooMuch.resize(7 + 9, 0x55);
  files.put("BIG.EGA", tooMuch);
  files.put("SHORT.EGA", std::vector<std::uint8_t>{0xFD, 0, 0, 0, 0, 4, 0, 1, 2});
  files.put("TINY.EGA", std::vector<std::uint8_t>{0xFD, 0, 0});
  std::vector<std::int16_t> table(4, 0);
  EXPECT_EQ(test::serviceErrorOf([&] { loadImageFile(files, "BIG.EGA", table); }),
            "BIG.EGA: 9 data bytes do not fit the image table of 8 bytes");
  // A refused load must leave the table as it was.
  EXPECT_EQ(table, std::vector<std::int16_t>(4, 0));
  EXPECT_EQ(test::serviceErrorOf([&] { loadImageFile(files, "SHORT.EGA", table); }),
            "SHORT.EGA: Input past end of file (the header announces 4 data bytes, the file "
            "holds 2)");
  // Three bytes do not even fill the header; only the leading file name is checked here.
  EXPECT_TRUE(test::serviceErrorOf([&] {
                loadImageFile(files, "TINY.EGA", table);
              }).starts_with("TINY.EGA: "));
  EXPECT_EQ(test::serviceErrorOf([&] { loadImageFile(files, "NONE.EGA", table); }),
            "NONE.EGA: File not found");
}

}  // namespace
}  // namespace qv
