// The file service on the real file system.
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/files.h"

namespace qv {

struct FileLocations {
  // Working files live here, and data files are looked for here first.
  std::filesystem::path workingDir = ".";
  // Further folders searched for data files, in order.
  std::vector<std::filesystem::path> dataDirs;
};

// The current directory, then the installed data folder (share/quorvantel
// beside the executable's folder, then where the build installs it), then
// the folder of the executable.
FileLocations defaultFileLocations();

std::unique_ptr<FileService> makeDiskFileService(FileLocations locations);

}  // namespace qv
