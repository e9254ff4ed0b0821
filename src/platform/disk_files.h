// The file service on the real file system.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"

namespace qv {

struct FileLocations {
  // Working files live here, and data files are looked for here first.
  std::filesystem::path workingDir = ".";
  // Further folders searched for data files, in order.
  std::vector<std::filesystem::path> dataDirs;
  // Data files that make one whole: the opening book's three. Each of them is
  // read from the first folder that holds them all readable, so that a stray
  // copy of one is never paired with the others of another folder; only
  // where no folder holds the whole set is each read from the first folder
  // that holds it.
  std::vector<std::vector<std::string>> dataSets = {{"BOOK.REC", "BOOK.IDX", "BOOK.DBA"}};
};

// The current directory, then the installed data folder (share/quorvantel
// beside the executable's folder, then where the build installs it), then
// the folder of the executable.
FileLocations defaultFileLocations();

std::unique_ptr<FileService> makeDiskFileService(FileLocations locations);

// Whether two names lead to one file: the same file where both exist (hard
// links too), else the same path once made absolute, with its links
// followed as far as it exists.
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// The folder from which the data file `name` is read now: the first that
// holds it readable, or for a file of a set the first that holds the whole
// set; nothing when there is none.
std::optional<std::filesystem::path> dataFolderOf(const FileLocations& locations,
                                                  const std::string& name);

}  // namespace qv
