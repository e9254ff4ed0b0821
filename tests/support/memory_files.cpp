/*
 * Keeps named files as byte vectors in a map and serves them as text lines, fixed-length records
 * or whole binaries. Text is turned into bytes on the way in and split into lines only when read,
 * so a file written one way can be read in another. Reading a missing file as text or binary
 * throws a ServiceError, while opening it for records gives an empty file. The file kind plays no
 * part in the lookup.
 */
#include "support/memory_files.h"

#include <algorithm>
#include <cstdint>

#include "common/service_error.h"

namespace qv::test {
namespace {

// Reads the bytes of the file as they stand in the service, which must
// outlive it; a missing file reads as empty.
class MemoryRecordFile : public RecordFile {
 public:
  // Both branches are const lvalues, so the reference binds to the stored vector without a copy.
  // Later writes to that file show through it, but the file must not be removed while this object
  // is in use.
  MemoryRecordFile(std::string name, const std::vector<std::uint8_t>* bytes, int recordLength)
      : name_(std::move(name)), bytes_(bytes ? *bytes : empty_), recordLength_(recordLength) {}

  // Records count from 1. With length 4 and 10 bytes there are 2 whole records: read(2) copies
  // bytes 4 to 7, and read(3) gives four zeros.
  std::vector<std::uint8_t> read(std::int64_t n) override {
    if (n < 1) throw ServiceError(name_ + ": Bad record number");
    // A length of zero or less gives an empty record; recordCount() is then 0, so the copy is
    // never reached.
    std::vector<std::uint8_t> record(static_cast<std::size_t>(std::max(recordLength_, 0)), 0);
    if (n > recordCount()) return record;
    const auto start = static_cast<std::size_t>(n - 1) * record.size();
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(start), record.size(), record.begin());
    return record;
  }

  std::uint64_t byteSize() const override { return bytes_.size(); }

  std::int64_t recordCount() const override {
    return recordLength_ > 0
               ? static_cast<std::int64_t>(bytes_.size() / static_cast<unsigned>(recordLength_))
               : 0;
  }

 private:
  // Static, so that the reference held for a missing file stays valid.
  static inline const std::vector<std::uint8_t> empty_;
  std::string name_;
  const std::vector<std::uint8_t>& bytes_;
  int recordLength_;
};

std::vector<std::uint8_t> bytesOf(std::string_view text) {
  return {text.begin(), text.end()};
}

}  // namespace

// Twelve blocks of 800 bytes make up the 9600 after the 7 leading bytes. Bytes 5 and 6 hold that
// size low byte first: 128 + 37 * 256 = 9600.
std::vector<std::uint8_t> blankPieceImages() {
  std::vector<std::uint8_t> bytes(7 + 9600, 0);
  bytes[0] = 0xFD;
  bytes[5] = 9600 & 0xFF;
  bytes[6] = 9600 >> 8;
  for (std::size_t block = 0; block < 12; ++block) {
    bytes[7 + 800 * block] = 1;  // width
    bytes[9 + 800 * block] = 1;  // height
  }
  return bytes;
}

// "a\r\n\nb" gives "a", "" and "b". A final LF adds no empty line, and an empty text has no lines.
std::vector<std::string> textLines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string line(text.substr(0, end));
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    // Must come before remove_prefix: npos + 1 wraps to 0, which would remove nothing and repeat
    // the last line forever.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

void MemoryFiles::put(const std::string& name, std::vector<std::uint8_t> bytes) {
  files_[name] = std::move(bytes);
}

void MemoryFiles::put(const std::string& name, std::string_view text) {
  files_[name] = bytesOf(text);
}

// The pointer leads into the map, so it is good only until the file is removed.
const std::vector<std::uint8_t>* MemoryFiles::find(const std::string& name) const {
  const auto it = files_.find(name);
  return it == files_.end() ? nullptr : &it->second;
}

std::optional<std::string_view> MemoryFiles::findText(const std::string& name) const {
  const auto* bytes = find(name);
  if (!bytes) return std::nullopt;
  return std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size());
}

std::vector<std::string> MemoryFiles::readTextLines(const std::string& name, FileKind,
                                                    std::size_t maxBytes) {
  const auto text = findText(name);
  if (!text) throw ServiceError(name + ": File not found");
  // Text above the limit is refused whole, whereas readBinaryFile cuts its result at the limit.
  if (text->size() > maxBytes) {
    throw ServiceError(name + ": larger than " + std::to_string(maxBytes) + " bytes");
  }
  return textLines(*text);
}

void MemoryFiles::writeTextLines(const std::string& name, const std::vector<std::string>& lines) {
  // Indexing creates a missing file, so writing no lines still leaves an empty one.
  files_[name].clear();
  appendTextLines(name, lines);
}

// Each line gets its own CR LF, which textLines takes off again. If the file does not end in LF,
// the first new line continues its last one.
void MemoryFiles::appendTextLines(const std::string& name, const std::vector<std::string>& lines) {
  std::vector<std::uint8_t>& bytes = files_[name];
  for (const std::string& line : lines) {
    bytes.insert(bytes.end(), line.begin(), line.end());
    bytes.push_back('\r');
    bytes.push_back('\n');
  }
}

std::unique_ptr<RecordFile> MemoryFiles::openRecordFile(const std::string& name, int recordLength,
                                                        FileKind) {
  return std::make_unique<MemoryRecordFile>(name, find(name), recordLength);
}

std::vector<std::uint8_t> MemoryFiles::readBinaryFile(const std::string& name, FileKind,
                                                      std::size_t maxBytes) {
  const auto* bytes = find(name);
  if (!bytes) throw ServiceError(name + ": File not found");
  return {bytes->begin(),
          bytes->begin() + static_cast<std::ptrdiff_t>(std::min(bytes->size(), maxBytes))};
}

void MemoryFiles::writeBinaryFiles(const std::vector<NamedBytes>& files) {
  // Files are stored in list order, so the last of two with the same name stays.
  for (const NamedBytes& file : files) files_[file.name] = file.bytes;
}

bool MemoryFiles::exists(const std::string& name, FileKind) {
  return find(name) != nullptr;
}

}  // namespace qv::test
