// Text files, fixed-length record files and binary files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// Where a file is looked for. Data files (the book, the piece images) are
// looked for in the working directory, then in the installed data folder,
// then beside the executable. Working files (CHESS.LOG, FEN.IN) live in the
// working directory only.
enum class FileKind { Data, Working };

// No limit on what a read takes.
inline constexpr std::size_t kWholeFile = std::numeric_limits<std::size_t>::max();

// A record file opened for reading; closed when destroyed.
class RecordFile {
 public:
  virtual ~RecordFile() = default;
  // Record n (from 1) of the file's record length; a record beyond the end
  // reads as zero bytes. n below 1 is a ServiceError ("NAME: Bad record number").
  virtual std::vector<std::uint8_t> read(std::int64_t n) = 0;
  // Number of whole records in the file.
  virtual std::int64_t recordCount() const = 0;
  // The file's length in bytes (0 for a missing file).
  virtual std::uint64_t byteSize() const = 0;
};

// A file's name and content.
struct NamedBytes {
  std::string name;
  std::vector<std::uint8_t> bytes;
};

// Working files written together piece by piece (FileService::writeTogether).
// Unless committed, what was written is removed when it is destroyed.
class FileGroup {
 public:
  virtual ~FileGroup() = default;
  // Adds bytes to file `file` (by its place in the list of names); a failure
  // is a ServiceError naming the file.
  virtual void append(std::size_t file, const std::uint8_t* bytes, std::size_t size) = 0;
  void append(std::size_t file, const std::vector<std::uint8_t>& bytes) {
    append(file, bytes.data(), bytes.size());
  }
  // Puts all of them in place, as writeBinaryFiles does.
  virtual void commit() = 0;
};

class FileService {
 public:
  virtual ~FileService() = default;

  // All lines of a text file (CR LF or LF line ends, removed). A missing file
  // is a ServiceError ("NAME: File not found"), one that exists but cannot be
  // read (no permission, a folder, a pipe) says why ("NAME: cannot be read
  // (Permission denied)"), and so does a file longer than `maxBytes` ("NAME:
  // larger than N bytes"), of which no more than that is read. A data file
  // that cannot be read is passed over for the next place it is looked for.
  virtual std::vector<std::string> readTextLines(const std::string& name, FileKind kind,
                                                 std::size_t maxBytes = kWholeFile) = 0;
  // Hands the lines of a text file to `onLine` one at a time, as
  // readTextLines would return them, holding no more than the line at hand
  // (a disk file is read piece by piece). Missing or unreadable is a
  // ServiceError as for readTextLines.
  virtual void forEachTextLine(const std::string& name, FileKind kind,
                               const std::function<void(std::string_view)>& onLine) {
    for (const std::string& line : readTextLines(name, kind)) onLine(line);
  }
  // Makes a new working file of its own at `name` holding the lines, each
  // ended with CR LF: written whole beside it, then renamed over whatever
  // stood there (a link there is replaced, never followed), so the name
  // always holds a whole file. The service keeps the file locked while it
  // lives; a file at `name` that another service holds locked is not
  // replaced: "NAME: in use by another game in this folder". A failure is a
  // ServiceError naming the file.
  virtual void writeTextLines(const std::string& name, const std::vector<std::string>& lines) = 0;
  // Appends the lines (each ended with CR LF) to a working file, creating it
  // when missing, and closes it: the entry is whole on disk when this returns.
  // A symbolic link or a file with further hard links at `name` is not
  // written through.
  virtual void appendTextLines(const std::string& name, const std::vector<std::string>& lines) = 0;
  // Opens a record file, which stays as it was when opened for as long as the
  // RecordFile lives, even when another file is renamed over it. A missing
  // file reads as an empty one (no file is created); one that cannot be read
  // is a ServiceError saying why.
  virtual std::unique_ptr<RecordFile> openRecordFile(const std::string& name, int recordLength,
                                                     FileKind kind) = 0;
  // The content of a binary file, at most its first `maxBytes` bytes;
  // missing or unreadable is a ServiceError as for text files.
  virtual std::vector<std::uint8_t> readBinaryFile(const std::string& name, FileKind kind,
                                                   std::size_t maxBytes = kWholeFile) = 0;
  // Creates or replaces working files together: each is written whole to a
  // new file beside its name, and only when all are whole are they renamed
  // into place, with the folder locked, so that groups written into one
  // folder at once take their places one after the other. When one cannot
  // be written or cannot take its name (a folder stands there, or a file
  // that may not be replaced), the names already replaced get their old files
  // back, what was written is removed and the old files stay as they were (a
  // ServiceError naming the file).
  virtual void writeBinaryFiles(const std::vector<NamedBytes>& files) = 0;
  // The same, the files' bytes handed over piece by piece, so that they need
  // not be held whole (the disk's files are written as the bytes come).
  virtual std::unique_ptr<FileGroup> writeTogether(const std::vector<std::string>& names);
  // One file, as writeBinaryFiles.
  void writeBinaryFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    writeBinaryFiles({{name, bytes}});
  }
  // True when a readable file of that name exists where `kind` looks for it.
  virtual bool exists(const std::string& name, FileKind kind) = 0;
};

// The files held in memory and written with writeBinaryFiles at commit.
class BufferedFileGroup : public FileGroup {
 public:
  BufferedFileGroup(FileService& files, const std::vector<std::string>& names) : files_(files) {
    for (const std::string& name : names) buffers_.push_back({name, {}});
  }
  void append(std::size_t file, const std::uint8_t* bytes, std::size_t size) override {
    buffers_.at(file).bytes.insert(buffers_.at(file).bytes.end(), bytes, bytes + size);
  }
  void commit() override { files_.writeBinaryFiles(buffers_); }

 private:
  FileService& files_;
  std::vector<NamedBytes> buffers_;
};

inline std::unique_ptr<FileGroup> FileService::writeTogether(
    const std::vector<std::string>& names) {
  return std::make_unique<BufferedFileGroup>(*this, names);
}

}  // namespace qv
