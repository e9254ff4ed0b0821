/*
 * Converts between a raw image file and a table of 16-bit words. Loading checks the announced byte
 * count against both the table and the bytes read before it stores anything, so a refused file
 * leaves the table untouched. Writing puts its count into the same two header bytes that loading
 * takes it from.
 */
#include "platform/image_file.h"

#include "common/service_error.h"
#include "page/image_block.h"

namespace qv {
namespace {

constexpr std::size_t kHeaderBytes = 7;
constexpr std::uint8_t kMarker = 0xFD;

}  // namespace

std::size_t loadImageFile(FileService& files, const std::string& name,
                          std::span<std::int16_t> table) {
  // Nothing beyond the header and a full table can be used.
  const std::vector<std::uint8_t> bytes =
      files.readBinaryFile(name, FileKind::Data, kHeaderBytes + table.size() * 2);
  if (bytes.size() < kHeaderBytes) {
    throw ServiceError(name + ": Input past end of file (the file is shorter than its header)");
  }
  // The count stands low byte first: 0x10 followed by 0x02 gives 0x0210, or 528 data bytes.
  const std::size_t count = bytes[5] | (static_cast<std::size_t>(bytes[6]) << 8);
  if (count > table.size() * 2) {
    throw ServiceError(name + ": " + std::to_string(count) +
                       " data bytes do not fit the image table of " +
                       std::to_string(table.size() * 2) + " bytes");
  }
  // The header check above keeps this subtraction from wrapping below zero.
  if (bytes.size() - kHeaderBytes < count) {
    throw ServiceError(name + ": Input past end of file (the header announces " +
                       std::to_string(count) + " data bytes, the file holds " +
                       std::to_string(bytes.size() - kHeaderBytes) + ")");
  }
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t byte = bytes[kHeaderBytes + i];
    auto word = static_cast<std::uint16_t>(table[i / 2]);
    // Each byte replaces one half of its word and keeps the other: 0x34 then 0x12 make 0x1234. An
    // odd count therefore leaves the last word's high byte as it was.
    word = i % 2 == 0 ? static_cast<std::uint16_t>((word & 0xFF00) | byte)
                      : static_cast<std::uint16_t>((word & 0x00FF) | (byte << 8));
    table[i / 2] = static_cast<std::int16_t>(word);
  }
  return count;
}

std::vector<std::uint8_t> imageFileBytes(std::span<const std::int16_t> data) {
  const std::size_t count = data.size() * 2;
  // The header has 16 bits for the count, so 32767 words (65534 bytes) are the most that fit.
  if (count > 0xFFFF) throw ServiceError("image data of " + std::to_string(count) + " bytes");
  std::vector<std::uint8_t> bytes = {kMarker,
                                     0,
                                     0,
                                     0,
                                     0,
                                     static_cast<std::uint8_t>(count & 0xFF),
                                     static_cast<std::uint8_t>(count >> 8)};
  for (std::size_t i = 0; i < count; ++i) bytes.push_back(tableByte(data, i));
  return bytes;
}

}  // namespace qv
