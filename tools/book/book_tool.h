// The quorvantel-book commands: build, dump and verify.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "platform/files.h"
#include "tools/book/book_writer.h"

namespace qv {

// Runs `quorvantel-book ARGS...` (without the program name): 0 done, 1 a
// failure (faulty sources, a faulty book, a file that cannot be read or
// written), 2 bad arguments.
int runBookTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The three book files of a folder, BOOK.REC read, the two record files
// opened to be read record by record.
struct OpenBookFiles {
  std::vector<std::string> descriptionLines;
  std::unique_ptr<RecordFile> index;
  std::unique_ptr<RecordFile> data;
};

// Opens the book files as they stand in a folder; a file that is missing or
// cannot be read adds a message to `problems` and reads as empty.
OpenBookFiles loadBookFiles(FileService& files, std::vector<std::string>& problems);

}  // namespace qv
