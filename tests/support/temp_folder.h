// A folder of a test's own under the system's temporary folder.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

namespace qv::test {

// An empty folder named after `name` and this process, so that suites run
// at the same time on one machine (twice, or by root and a user) never share
// one.
inline std::filesystem::path freshTempFolder(const std::string& name) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("qv_" + name + "_" + std::to_string(::getpid()));
  std::filesystem::remove_all(path);
  std::filesystem::create_directories(path);
  return path;
}

}  // namespace qv::test
