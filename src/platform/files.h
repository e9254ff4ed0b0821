// Text files, fixed-length record files and binary files.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qv {

// Where a file is looked for. Data files (the book, the piece images) are
// looked for in the working directory, then in the installed data folder,
// then beside the executable. Working files (CHESS.LOG, FEN.IN) live in the
// working directory only.
enum class FileKind { Data, Working };

// A record file opened for reading; closed when destroyed.
class RecordFile {
 public:
  virtual ~RecordFile() = default;
  // Record n (from 1) of the file's record length; a record beyond the end
  // reads as zero bytes. n below 1 is a ServiceError ("NAME: Bad record number").
  virtual std::vector<std::uint8_t> read(long n) = 0;
  // Number of whole records in the file.
  virtual long recordCount() const = 0;
};

class FileService {
 public:
  virtual ~FileService() = default;

  // All lines of a text file (CR LF or LF line ends, removed). A missing file
  // is a ServiceError ("NAME: File not found").
  virtual std::vector<std::string> readTextLines(const std::string& name, FileKind kind) = 0;
  // Creates or empties a working file and writes the lines, each ended with
  // CR LF, then closes it. A failure is a ServiceError naming the file.
  virtual void writeTextLines(const std::string& name, const std::vector<std::string>& lines) = 0;
  // Appends the lines (each ended with CR LF) to a working file, creating it
  // when missing, and closes it: the entry is whole on disk when this returns.
  virtual void appendTextLines(const std::string& name, const std::vector<std::string>& lines) = 0;
  // Opens a record file; a missing file reads as an empty one (no file is
  // created).
  virtual std::unique_ptr<RecordFile> openRecordFile(const std::string& name, int recordLength,
                                                     FileKind kind) = 0;
  // The whole content of a binary file; missing is a ServiceError.
  virtual std::vector<std::uint8_t> readBinaryFile(const std::string& name, FileKind kind) = 0;
  // Creates or replaces a working file with `bytes` (written whole to a
  // temporary file first, then renamed over the old one).
  virtual void writeBinaryFile(const std::string& name, const std::vector<std::uint8_t>& bytes) = 0;
  // True when the file exists where `kind` looks for it.
  virtual bool exists(const std::string& name, FileKind kind) = 0;
};

}  // namespace qv
