// The image load: a raw image file copied into a word table.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/files.h"

namespace qv {

// Reads the data file `name`: a 7-byte header (a marker byte of any value,
// two ignored 16-bit words, then the number N of data bytes, little-endian),
// then N data bytes, which become bytes 0..N-1 of `table` (words
// little-endian); the rest of the table is left as it is. ServiceErrors name
// the file: it is missing, it ends before its N data bytes, or N is larger
// than the table. No more of the file is read than the table can take.
// Returns N.
std::size_t loadImageFile(FileService& files, const std::string& name,
                          std::span<std::int16_t> table);

// The bytes of an image file holding `data`.
std::vector<std::uint8_t> imageFileBytes(std::span<const std::int16_t> data);

}  // namespace qv
