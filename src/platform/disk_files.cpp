#include "platform/disk_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "platform/service_error.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void fail(const std::string& name, const std::string& what) {
  throw ServiceError(name + ": " + what);
}

std::string systemReason() {
  return std::strerror(errno);
}

class DiskRecordFile : public RecordFile {
 public:
  DiskRecordFile(std::string name, const fs::path& path, int recordLength)
      : name_(std::move(name)), recordLength_(recordLength) {
    if (!path.empty()) {
      in_.open(path, std::ios::binary);
      std::error_code ec;
      const auto size = fs::file_size(path, ec);
      if (!ec && recordLength_ > 0)
        records_ = static_cast<long>(size / static_cast<unsigned>(recordLength_));
    }
  }

  std::vector<std::uint8_t> read(long n) override {
    if (n < 1) fail(name_, "Bad record number");
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(recordLength_), 0);
    if (!in_.is_open() || n > records_) return bytes;
    in_.clear();
    in_.seekg(static_cast<std::streamoff>(n - 1) * recordLength_);
    in_.read(reinterpret_cast<char*>(bytes.data()), recordLength_);
    if (in_.gcount() != recordLength_) std::fill(bytes.begin(), bytes.end(), 0);
    return bytes;
  }

  long recordCount() const override { return records_; }

 private:
  std::string name_;
  int recordLength_;
  std::ifstream in_;
  long records_ = 0;
};

class DiskFileService : public FileService {
 public:
  explicit DiskFileService(FileLocations locations) : locations_(std::move(locations)) {}

  std::vector<std::string> readTextLines(const std::string& name, FileKind kind) override {
    const fs::path path = find(name, kind);
    if (path.empty()) fail(name, "File not found");
    std::ifstream in(path, std::ios::binary);
    if (!in) fail(name, "File not found");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(std::move(line));
    }
    return lines;
  }

  void writeTextLines(const std::string& name, const std::vector<std::string>& lines) override {
    writeLines(name, lines, false);
  }

  void appendTextLines(const std::string& name, const std::vector<std::string>& lines) override {
    writeLines(name, lines, true);
  }

  std::unique_ptr<RecordFile> openRecordFile(const std::string& name, int recordLength,
                                             FileKind kind) override {
    return std::make_unique<DiskRecordFile>(name, find(name, kind), recordLength);
  }

  std::vector<std::uint8_t> readBinaryFile(const std::string& name, FileKind kind) override {
    const fs::path path = find(name, kind);
    if (path.empty()) fail(name, "File not found");
    std::ifstream in(path, std::ios::binary);
    if (!in) fail(name, "File not found");
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
  }

  void writeBinaryFile(const std::string& name, const std::vector<std::uint8_t>& bytes) override {
    const fs::path target = locations_.workingDir / name;
    const fs::path temporary = locations_.workingDir / (name + ".tmp");
    {
      std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
      if (!out) fail(name, "cannot be written (" + systemReason() + ")");
      out.write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
      out.close();
      if (!out) fail(name, "cannot be written (" + systemReason() + ")");
    }
    std::error_code ec;
    fs::rename(temporary, target, ec);
    if (ec) fail(name, "cannot be written (" + ec.message() + ")");
  }

  bool exists(const std::string& name, FileKind kind) override { return !find(name, kind).empty(); }

 private:
  // The first existing regular file of that name where `kind` looks.
  fs::path find(const std::string& name, FileKind kind) const {
    std::error_code ec;
    const fs::path here = locations_.workingDir / name;
    if (fs::is_regular_file(here, ec)) return here;
    if (kind == FileKind::Working) return {};
    for (const fs::path& dir : locations_.dataDirs) {
      const fs::path there = dir / name;
      if (fs::is_regular_file(there, ec)) return there;
    }
    return {};
  }

  // The lines go out in one write, so a program stopped at any moment leaves
  // them on disk whole or not at all. When they cannot all be written (a
  // full disk), the file is cut back to what it held before: it never ends
  // in part of an entry.
  void writeLines(const std::string& name, const std::vector<std::string>& lines, bool append) {
    std::string text;
    for (const std::string& line : lines) {
      text += line;
      text += "\r\n";
    }
    const fs::path path = locations_.workingDir / name;
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC), 0666);
    if (fd < 0) fail(name, "cannot be written (" + systemReason() + ")");
    struct stat before {};
    if (::fstat(fd, &before) != 0) before.st_size = 0;
    std::size_t written = 0;
    while (written < text.size()) {
      const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        const std::string reason = n < 0 ? systemReason() : std::string("nothing written");
        if (::ftruncate(fd, before.st_size) != 0) {
          // Not a regular file (a device): there is nothing to cut back.
        }
        ::close(fd);
        fail(name, "cannot be written (" + reason + ")");
      }
      written += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0) fail(name, "cannot be written (" + systemReason() + ")");
  }

  FileLocations locations_;
};

fs::path executableDir() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe.parent_path();
}

}  // namespace

FileLocations defaultFileLocations() {
  FileLocations locations;
  locations.workingDir = ".";
  const fs::path dir = executableDir();
  // The data installed with this executable come first: share/quorvantel
  // beside its bin/ (or games/), wherever the installation was put, so that
  // a package installed elsewhere than the build's prefix does not read the
  // files of another installation.
  if (!dir.empty()) locations.dataDirs.push_back(dir.parent_path() / "share" / "quorvantel");
  locations.dataDirs.push_back(QV_INSTALLED_DATA_DIR);
  if (!dir.empty()) locations.dataDirs.push_back(dir);
  return locations;
}

std::unique_ptr<FileService> makeDiskFileService(FileLocations locations) {
  return std::make_unique<DiskFileService>(std::move(locations));
}

}  // namespace qv
