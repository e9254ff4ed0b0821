// A file service kept in memory, with the disk's rules: text lines split at
// LF with a CR before it removed, records beyond the end read as zero bytes,
// a record number below 1 refused, missing files reported by name.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace qv::test {

class MemoryFiles : public FileService {
 public:
  // Files of both kinds live in one folder.
  void put(const std::string& name, std::vector<std::uint8_t> bytes);
  void put(const std::string& name, std::string_view text);
  void remove(const std::string& name) { files_.erase(name); }
  // The content of a file, or nothing when it is missing.
  const std::vector<std::uint8_t>* find(const std::string& name) const;
  // The same read as text (valid while the file stands unchanged).
  std::optional<std::string_view> findText(const std::string& name) const;

  std::vector<std::string> readTextLines(const std::string& name, FileKind kind,
                                         std::size_t maxBytes = kWholeFile) override;
  void writeTextLines(const std::string& name, const std::vector<std::string>& lines) override;
  void appendTextLines(const std::string& name, const std::vector<std::string>& lines) override;
  std::unique_ptr<RecordFile> openRecordFile(const std::string& name, int recordLength,
                                             FileKind kind) override;
  std::vector<std::uint8_t> readBinaryFile(const std::string& name, FileKind kind,
                                           std::size_t maxBytes = kWholeFile) override;
  void writeBinaryFiles(const std::vector<NamedBytes>& files) override;
  bool exists(const std::string& name, FileKind kind) override;

 private:
  std::map<std::string, std::vector<std::uint8_t>> files_;
};

// A PIECES.EGA of twelve 1x1 images that show nothing: quick to draw, for
// tests that do not look at the board.
std::vector<std::uint8_t> blankPieceImages();

// The lines of a text as the disk service reads them.
std::vector<std::string> textLines(std::string_view text);

}  // namespace qv::test
