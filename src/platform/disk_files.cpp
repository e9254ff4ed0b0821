#include "platform/disk_files.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>
#include <system_error>

#include "common/service_error.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void fail(const std::string& name, const std::string& what) {
  throw ServiceError(name + ": " + what);
}

std::string systemReason(int error = errno) {
  return std::strerror(error);
}

// Closes a descriptor when it goes out of scope.
class FileHandle {
 public:
  FileHandle() = default;
  explicit FileHandle(int fd) : fd_(fd) {}
  FileHandle(FileHandle&& other) noexcept : fd_(other.release()) {}
  FileHandle& operator=(FileHandle&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  ~FileHandle() { reset(); }

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }
  void reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_ = -1;
};

// Opens a regular file for reading. Nothing is returned for a missing file;
// for one that exists but cannot be read, `reason` says why. A pipe or a
// device is refused without waiting for a writer.
FileHandle openForReading(const fs::path& path, std::string& reason) {
  FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!file) {
    if (errno != ENOENT && errno != ENOTDIR) reason = systemReason();
    return {};
  }
  struct stat info {};
  if (::fstat(file.get(), &info) != 0) {
    reason = systemReason();
    return {};
  }
  if (S_ISDIR(info.st_mode)) {
    reason = systemReason(EISDIR);
    return {};
  }
  if (!S_ISREG(info.st_mode)) {
    reason = "not a regular file";
    return {};
  }
  const int flags = ::fcntl(file.get(), F_GETFL);
  if (flags >= 0) ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK);
  return file;
}

std::uint64_t sizeOf(int fd) {
  struct stat info {};
  if (::fstat(fd, &info) != 0 || info.st_size < 0) return 0;
  return static_cast<std::uint64_t>(info.st_size);
}

// Reads up to `limit` bytes from the start of the file; `more` tells whether
// the file holds further bytes.
std::vector<std::uint8_t> readUpTo(int fd, const std::string& name, std::size_t limit, bool* more) {
  std::vector<std::uint8_t> bytes;
  // Room for what the file says it holds, up to a sane amount: a sparse file
  // may claim terabytes.
  constexpr std::uint64_t kMostReserved = 64 << 20;
  const std::uint64_t size = std::min<std::uint64_t>(sizeOf(fd), kMostReserved);
  if (size < limit) bytes.reserve(static_cast<std::size_t>(size));
  std::uint8_t chunk[65536];
  for (;;) {
    const std::size_t room = limit - bytes.size();
    // One byte beyond the limit shows whether the file goes on.
    const std::size_t want = room < sizeof chunk ? room + 1 : sizeof chunk;
    const ssize_t n = ::read(fd, chunk, want);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail(name, "cannot be read (" + systemReason() + ")");
    if (n == 0) break;
    const auto got = static_cast<std::size_t>(n);
    if (got > room) {
      bytes.insert(bytes.end(), chunk, chunk + room);
      if (more) *more = true;
      return bytes;
    }
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  if (more) *more = false;
  return bytes;
}

bool writeAll(int fd, const std::uint8_t* data, std::size_t size, std::string& reason) {
  std::size_t written = 0;
  while (written < size) {
    const ssize_t n = ::write(fd, data + written, size - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      reason = n < 0 ? systemReason() : std::string("nothing written");
      return false;
    }
    written += static_cast<std::size_t>(n);
  }
  return true;
}

// The process number in the name of a temporary file beside `name`
// (NAME.<pid>-<n>.tmp), or 0 for any other name.
pid_t temporaryOwner(std::string_view file, const std::string& name) {
  const auto number = [](std::string_view text, auto& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && ec == std::errc() && end == text.data() + text.size();
  };
  if (!file.starts_with(name) || !file.substr(name.size()).starts_with('.') ||
      !file.ends_with(".tmp")) {
    return 0;
  }
  const std::string_view middle = file.substr(name.size() + 1, file.size() - name.size() - 5);
  const std::size_t dash = middle.find('-');
  pid_t pid = 0;
  unsigned attempt = 0;
  if (dash == std::string_view::npos || !number(middle.substr(0, dash), pid) ||
      !number(middle.substr(dash + 1), attempt)) {
    return 0;
  }
  return std::max(pid, pid_t{0});
}

std::string crLfText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

FileIdentity identityOf(const struct stat& info) {
  return {info.st_dev, info.st_ino};
}

class DiskRecordFile : public RecordFile {
 public:
  DiskRecordFile(std::string name, FileHandle file, int recordLength)
      : name_(std::move(name)), file_(std::move(file)), recordLength_(recordLength) {
    if (file_) size_ = sizeOf(file_.get());
    if (recordLength_ > 0)
      records_ = static_cast<std::int64_t>(size_ / static_cast<unsigned>(recordLength_));
  }

  // Reads the one record where it stands: the file's length costs nothing.
  std::vector<std::uint8_t> read(std::int64_t n) override {
    if (n < 1) fail(name_, "Bad record number");
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(std::max(recordLength_, 0)), 0);
    if (!file_ || n > records_) return bytes;
    const auto offset = static_cast<off_t>(n - 1) * recordLength_;
    std::size_t got = 0;
    while (got < bytes.size()) {
      const ssize_t r = ::pread(file_.get(), bytes.data() + got, bytes.size() - got,
                                offset + static_cast<off_t>(got));
      if (r < 0 && errno == EINTR) continue;
      if (r < 0) fail(name_, "cannot be read (" + systemReason() + ")");
      if (r == 0) break;
      got += static_cast<std::size_t>(r);
    }
    if (got != bytes.size()) std::fill(bytes.begin(), bytes.end(), 0);
    return bytes;
  }

  std::int64_t recordCount() const override { return records_; }
  std::uint64_t byteSize() const override { return size_; }

 private:
  std::string name_;
  FileHandle file_;
  int recordLength_;
  std::uint64_t size_ = 0;
  std::int64_t records_ = 0;
};

// The places a file of `kind` is looked for, in order.
std::vector<fs::path> foldersFor(const FileLocations& locations, FileKind kind) {
  std::vector<fs::path> folders = {locations.workingDir};
  if (kind == FileKind::Data) {
    folders.insert(folders.end(), locations.dataDirs.begin(), locations.dataDirs.end());
  }
  return folders;
}

// The first folder that holds every file of the set of `name` readable, when
// `name` belongs to a set.
std::optional<fs::path> wholeSetFolder(const FileLocations& locations, const std::string& name) {
  for (const std::vector<std::string>& set : locations.dataSets) {
    if (std::find(set.begin(), set.end(), name) == set.end()) continue;
    for (const fs::path& folder : foldersFor(locations, FileKind::Data)) {
      const bool whole = std::all_of(set.begin(), set.end(), [&](const std::string& member) {
        std::string reason;
        return static_cast<bool>(openForReading(folder / member, reason));
      });
      if (whole) return folder;
    }
  }
  return std::nullopt;
}

// The first readable regular file of that name where `kind` looks (for a
// file of a set, in the folder of the whole set first); a file that cannot
// be read is passed over, and the reason of the first one is kept for when
// no readable one turns up. `folder` is set to where it was found.
FileHandle findFile(const FileLocations& locations, const std::string& name, FileKind kind,
                    std::string& reason, fs::path* folder = nullptr) {
  std::vector<fs::path> folders = foldersFor(locations, kind);
  if (kind == FileKind::Data) {
    if (const std::optional<fs::path> whole = wholeSetFolder(locations, name)) {
      folders.insert(folders.begin(), *whole);
    }
  }
  for (const fs::path& place : folders) {
    std::string why;
    FileHandle file = openForReading(place / name, why);
    if (file) {
      if (folder) *folder = place;
      return file;
    }
    if (reason.empty()) reason = why;
  }
  return {};
}

// Holds a folder's lock (flock on the folder itself) while it lives. Where
// the file system has no such locks, nothing is held.
class FolderLock {
 public:
  explicit FolderLock(const fs::path& folder)
      : folder_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
    if (!folder_) return;
    while (::flock(folder_.get(), LOCK_EX) != 0 && errno == EINTR) {
    }
  }

 private:
  FileHandle folder_;
};

// A new file put at a name, the file that stood there kept aside until the
// replacement is finished (then removed) or undone (then put back).
struct Replacement {
  fs::path target;
  fs::path aside;        // where the old file is kept; empty when there was none
  bool swapped = false;  // the old file sits at `aside` by an exchange of names

  // The old file takes its name back; the new one goes.
  void undo() const {
    if (aside.empty()) {
      ::unlink(target.c_str());
      return;
    }
    if (!swapped || !exchangeNames(aside, target)) ::rename(aside.c_str(), target.c_str());
  }
  void finish() const {
    if (!aside.empty()) ::unlink(aside.c_str());
  }

  // Swaps two names at once where the system can (Linux); false where it
  // cannot.
  static bool exchangeNames(const fs::path& a, const fs::path& b) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__) && defined(RENAME_EXCHANGE)
    return ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, b.c_str(), RENAME_EXCHANGE) == 0;
#else
    (void)a;
    (void)b;
    errno = EINVAL;
    return false;
#endif
  }
};

bool isFolder(const fs::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Puts the whole file `written` at `target`, keeping what stood there so that
// it can be put back. Where names can be exchanged, the name never stands
// empty: the new file takes it and the old one takes `written`'s name. A
// folder at `target` is not replaced. Nothing, with `reason`, when the
// name cannot be taken; the folder is then as it was.
std::optional<Replacement> putInPlace(const fs::path& written, const fs::path& target,
                                      std::string& reason) {
  Replacement replacement{target, written, true};
  if (Replacement::exchangeNames(written, target)) {
    if (!isFolder(written)) return replacement;
    replacement.undo();
    reason = systemReason(EISDIR);
    return std::nullopt;
  }
  if (errno != ENOENT && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) {
    reason = systemReason();
    return std::nullopt;
  }
  // Without an exchange: the old file is renamed aside first.
  if (isFolder(target)) {
    reason = systemReason(EISDIR);
    return std::nullopt;
  }
  replacement.swapped = false;
  replacement.aside = written;
  replacement.aside += ".old";
  if (::rename(target.c_str(), replacement.aside.c_str()) != 0) {
    if (errno != ENOENT) {
      reason = systemReason();
      return std::nullopt;
    }
    replacement.aside.clear();
  }
  if (::rename(written.c_str(), target.c_str()) != 0) {
    reason = systemReason();
    if (!replacement.aside.empty()) ::rename(replacement.aside.c_str(), target.c_str());
    return std::nullopt;
  }
  return replacement;
}

// Files written beside their names, each whole on disk before any of them
// takes its name.
class DiskFileGroup : public FileGroup {
 public:
  explicit DiskFileGroup(fs::path folder) : folder_(std::move(folder)) {}
  ~DiskFileGroup() override { removeWritten(); }

  void add(std::string name, fs::path temporary, FileHandle file) {
    files_.push_back({std::move(name), std::move(temporary), std::move(file), {}});
  }

  // Small pieces are gathered and written a buffer at a time.
  void append(std::size_t index, const std::uint8_t* bytes, std::size_t size) override {
    Written& file = files_.at(index);
    if (file.buffer.size() + size > kBuffer) flush(file);
    if (size >= kBuffer) {
      write(file, bytes, size);
    } else {
      file.buffer.insert(file.buffer.end(), bytes, bytes + size);
    }
  }

  void commit() override {
    for (Written& file : files_) flush(file);
    for (Written& file : files_) {
      std::string reason;
      // On disk before any of them takes its name.
      bool whole = true;
      if (::fsync(file.handle.get()) != 0) {
        reason = systemReason();
        whole = false;
      }
      if (::close(file.handle.release()) != 0 && whole) {
        reason = systemReason();
        whole = false;
      }
      if (!whole) {
        removeWritten();
        fail(file.name, "cannot be written (" + reason + ")");
      }
    }
    // One group at a time takes its places in a folder, so that two groups
    // written at once leave one of them whole, never a mix.
    const FolderLock lock(folder_);
    std::vector<Replacement> placed;
    for (const Written& file : files_) {
      std::string reason;
      std::optional<Replacement> replacement =
          putInPlace(file.temporary, folder_ / file.name, reason);
      if (!replacement) {
        // The names already replaced get their old files back.
        for (auto r = placed.rbegin(); r != placed.rend(); ++r) r->undo();
        removeWritten();
        fail(file.name, "cannot be written (" + reason + ")");
      }
      placed.push_back(*replacement);
    }
    for (const Replacement& replacement : placed) replacement.finish();
    files_.clear();
  }

 private:
  static constexpr std::size_t kBuffer = 1 << 16;

  struct Written {
    std::string name;
    fs::path temporary;
    FileHandle handle;
    std::vector<std::uint8_t> buffer;
  };
  void write(Written& file, const std::uint8_t* bytes, std::size_t size) {
    std::string reason;
    if (!writeAll(file.handle.get(), bytes, size, reason)) {
      const std::string name = file.name;
      removeWritten();
      fail(name, "cannot be written (" + reason + ")");
    }
  }
  void flush(Written& file) {
    std::vector<std::uint8_t> pending;
    pending.swap(file.buffer);
    write(file, pending.data(), pending.size());
  }
  void removeWritten() {
    for (Written& file : files_) {
      file.handle.reset();
      ::unlink(file.temporary.c_str());
    }
    files_.clear();
  }

  fs::path folder_;
  std::vector<Written> files_;
};

class DiskFileService : public FileService {
 public:
  explicit DiskFileService(FileLocations locations) : locations_(std::move(locations)) {}

  std::vector<std::string> readTextLines(const std::string& name, FileKind kind,
                                         std::size_t maxBytes) override {
    const FileHandle file = openExisting(name, kind);
    bool more = false;
    const std::vector<std::uint8_t> bytes = readUpTo(file.get(), name, maxBytes, &more);
    if (more) fail(name, "larger than " + std::to_string(maxBytes) + " bytes");
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
      std::size_t end = start;
      while (end < bytes.size() && bytes[end] != '\n') ++end;
      std::string line(bytes.begin() + static_cast<std::ptrdiff_t>(start),
                       bytes.begin() + static_cast<std::ptrdiff_t>(end));
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(std::move(line));
      start = end + 1;
    }
    return lines;
  }

  void forEachTextLine(const std::string& name, FileKind kind,
                       const std::function<void(std::string_view)>& onLine) override {
    const FileHandle file = openExisting(name, kind);
    std::string line;
    std::uint8_t chunk[65536];
    for (;;) {
      const ssize_t n = ::read(file.get(), chunk, sizeof chunk);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) fail(name, "cannot be read (" + systemReason() + ")");
      if (n == 0) break;
      const auto* end = chunk + n;
      for (const std::uint8_t* at = chunk; at < end;) {
        const auto* newline = static_cast<const std::uint8_t*>(std::memchr(at, '\n', end - at));
        line.append(reinterpret_cast<const char*>(at), (newline ? newline : end) - at);
        if (!newline) break;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        onLine(line);
        line.clear();
        at = newline + 1;
      }
    }
    if (!line.empty()) {
      if (line.back() == '\r') line.pop_back();
      onLine(line);
    }
  }

  // The new file is made with O_EXCL, so nothing standing at its name (a
  // link left there by someone else) is followed, and the rename replaces
  // the name itself: a link at `name` is replaced, the file it led to is
  // left alone.
  //
  // Where the system has them, the file is written without a name (O_TMPFILE)
  // and given one just before the rename, so that a program killed while it
  // writes leaves nothing behind; elsewhere it is written under its
  // temporary name. The temporary files that killed programs left beside
  // `name` are removed first.
  void writeTextLines(const std::string& name, const std::vector<std::string>& lines) override {
    const fs::path target = locations_.workingDir / name;
    checkNotLockedByOthers(name, target);
    removeStaleTemporaries(name);
    const std::string text = crLfText(lines);
    // Locked before it gets its name, so that no other game can take it. On
    // a file system without locks the log is written all the same.
    const auto writeText = [&](int fd, std::string& reason) {
      ::flock(fd, LOCK_EX | LOCK_NB);
      return writeAll(fd, reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), reason);
    };
    std::string reason;
    fs::path temporary;
    FileHandle file = createUnnamed();
    if (file) {
      if (!writeText(file.get(), reason)) fail(name, "cannot be written (" + reason + ")");
      temporary = linkBeside(target, file.get());
      if (temporary.empty()) file.reset();  // no /proc: written again with a name
    }
    if (!file) {
      auto made = createBeside(name, target);
      temporary = std::move(made.first);
      file = std::move(made.second);
      if (!writeText(file.get(), reason)) {
        ::unlink(temporary.c_str());
        fail(name, "cannot be written (" + reason + ")");
      }
    }
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
      reason = systemReason();
      ::unlink(temporary.c_str());
      fail(name, "cannot be written (" + reason + ")");
    }
    struct stat info {};
    ::fstat(file.get(), &info);
    keepLock(name, std::move(file), identityOf(info));
  }

  // The lines go out in one write, so a program stopped at any moment leaves
  // them on disk whole or not at all. When they cannot all be written (a
  // full disk), the file is cut back to what it held before: it never ends
  // in part of an entry.
  void appendTextLines(const std::string& name, const std::vector<std::string>& lines) override {
    const std::string text = crLfText(lines);
    const fs::path path = locations_.workingDir / name;
    FileHandle file(::open(
        path.c_str(),
        O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0666));
    if (!file) {
      const std::string reason =
          errno == ELOOP ? "a symbolic link stands in its place" : systemReason();
      fail(name, "cannot be written (" + reason + ")");
    }
    struct stat before {};
    if (::fstat(file.get(), &before) != 0) fail(name, "cannot be written (" + systemReason() + ")");
    if (!S_ISREG(before.st_mode)) fail(name, "cannot be written (not a regular file)");
    if (before.st_nlink > 1) {
      fail(name, "cannot be written (it has further hard links, so it may be another file)");
    }
    adoptLock(name, file, identityOf(before));
    std::string reason;
    if (!writeAll(file.get(), reinterpret_cast<const std::uint8_t*>(text.data()), text.size(),
                  reason)) {
      if (::ftruncate(file.get(), before.st_size) != 0) {
        // Nothing more can be done: the error below reports the write.
      }
      fail(name, "cannot be written (" + reason + ")");
    }
    if (::close(file.release()) != 0) fail(name, "cannot be written (" + systemReason() + ")");
  }

  std::unique_ptr<RecordFile> openRecordFile(const std::string& name, int recordLength,
                                             FileKind kind) override {
    std::string reason;
    FileHandle file = find(name, kind, reason);
    if (!file && !reason.empty()) fail(name, "cannot be read (" + reason + ")");
    return std::make_unique<DiskRecordFile>(name, std::move(file), recordLength);
  }

  std::vector<std::uint8_t> readBinaryFile(const std::string& name, FileKind kind,
                                           std::size_t maxBytes) override {
    const FileHandle file = openExisting(name, kind);
    return readUpTo(file.get(), name, maxBytes, nullptr);
  }

  void writeBinaryFiles(const std::vector<NamedBytes>& files) override {
    std::vector<std::string> names;
    for (const NamedBytes& file : files) names.push_back(file.name);
    const auto group = writeTogether(names);
    for (std::size_t i = 0; i < files.size(); ++i) group->append(i, files[i].bytes);
    group->commit();
  }

  std::unique_ptr<FileGroup> writeTogether(const std::vector<std::string>& names) override {
    auto group = std::make_unique<DiskFileGroup>(locations_.workingDir);
    for (const std::string& name : names) {
      const fs::path target = locations_.workingDir / name;
      auto [temporary, file] = createBeside(name, target);
      group->add(name, std::move(temporary), std::move(file));
    }
    return group;
  }

  bool exists(const std::string& name, FileKind kind) override {
    std::string reason;
    return static_cast<bool>(find(name, kind, reason));
  }

 private:
  FileHandle find(const std::string& name, FileKind kind, std::string& reason) const {
    return findFile(locations_, name, kind, reason);
  }

  FileHandle openExisting(const std::string& name, FileKind kind) const {
    std::string reason;
    FileHandle file = find(name, kind, reason);
    if (file) return file;
    if (reason.empty()) fail(name, "File not found");
    fail(name, "cannot be read (" + reason + ")");
  }

  // The name of this program's temporary file number `attempt` beside
  // `target`: NAME.<pid>-<attempt>.tmp.
  static fs::path temporaryName(const fs::path& target, int attempt) {
    std::string suffix = ".";
    suffix.append(std::to_string(::getpid())).append("-").append(std::to_string(attempt));
    suffix.append(".tmp");
    fs::path temporary = target;
    temporary += suffix;
    return temporary;
  }

  // A new file beside `target`, made for this write alone.
  std::pair<fs::path, FileHandle> createBeside(const std::string& name,
                                               const fs::path& target) const {
    for (int attempt = 0;; ++attempt) {
      fs::path temporary = temporaryName(target, attempt);
      FileHandle file(
          ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666));
      if (file) return {temporary, std::move(file)};
      if (errno != EEXIST || attempt == 20) {
        fail(name, "cannot be written (" + systemReason() + ")");
      }
    }
  }

  // A file with no name yet in the working folder; none where the system or
  // the file system cannot make one.
  FileHandle createUnnamed() const {
#if defined(O_TMPFILE) && !defined(__EMSCRIPTEN__)
    return FileHandle(
        ::open(locations_.workingDir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666));
#else
    return {};
#endif
  }

  // Gives the unnamed file `fd` a temporary name beside `target`; the empty
  // path when it cannot have one.
  static fs::path linkBeside(const fs::path& target, int fd) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt <= 20; ++attempt) {
      fs::path temporary = temporaryName(target, attempt);
      if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        return temporary;
      }
      if (errno != EEXIST) break;
    }
    return {};
  }

  // Removes the temporary files beside `name` (NAME.<pid>-<n>.tmp) that a
  // program killed while it wrote left behind: those of a process that no
  // longer runs and that nobody holds locked (a writer locks its file before
  // it writes).
  void removeStaleTemporaries(const std::string& name) const {
    std::error_code ec;
    fs::directory_iterator entries(locations_.workingDir, ec);
    if (ec) return;
    for (const fs::directory_entry& entry : entries) {
      const pid_t pid = temporaryOwner(entry.path().filename().string(), name);
      if (pid <= 0 || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
      FileHandle stale(
          ::open(entry.path().c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
      struct stat info {};
      if (!stale || ::fstat(stale.get(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
      if (::flock(stale.get(), LOCK_EX | LOCK_NB) != 0) continue;
      ::unlink(entry.path().c_str());
    }
  }

  struct HeldLock {
    std::string name;
    FileHandle file;
    FileIdentity identity;
  };

  HeldLock* heldLock(const std::string& name) {
    for (HeldLock& lock : locks_) {
      if (lock.name == name) return &lock;
    }
    return nullptr;
  }

  void keepLock(const std::string& name, FileHandle file, FileIdentity identity) {
    if (HeldLock* lock = heldLock(name)) {
      lock->file = std::move(file);
      lock->identity = identity;
    } else {
      locks_.push_back({name, std::move(file), identity});
    }
  }

  // A file at `target` that another holder keeps locked belongs to another
  // game: it is not replaced.
  void checkNotLockedByOthers(const std::string& name, const fs::path& target) {
    FileHandle current(
        ::open(target.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
    if (!current) return;
    struct stat info {};
    if (::fstat(current.get(), &info) != 0 || !S_ISREG(info.st_mode)) return;
    if (const HeldLock* lock = heldLock(name); lock && lock->identity == identityOf(info)) return;
    if (::flock(current.get(), LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
      fail(name, "in use by another game in this folder");
    }
  }

  // An append that had to make the file anew (it was removed meanwhile) takes
  // the lock over to the new file, unless another game holds that one.
  void adoptLock(const std::string& name, FileHandle& file, FileIdentity identity) {
    HeldLock* lock = heldLock(name);
    if (!lock || lock->identity == identity) return;
    if (::flock(file.get(), LOCK_EX | LOCK_NB) != 0) {
      if (errno == EWOULDBLOCK)
        fail(name, "cannot be written (in use by another game in this folder)");
      return;
    }
    const int copy = ::fcntl(file.get(), F_DUPFD_CLOEXEC, 0);
    if (copy >= 0) {
      lock->file.reset(copy);
      lock->identity = identity;
    }
  }

  FileLocations locations_;
  // The files this service made with writeTextLines, locked while it lives.
  std::vector<HeldLock> locks_;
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

bool sameFile(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  if (fs::equivalent(a, b, ec) && !ec) return true;
  const fs::path first = fs::weakly_canonical(fs::absolute(a, ec), ec);
  if (ec) return false;
  const fs::path second = fs::weakly_canonical(fs::absolute(b, ec), ec);
  return !ec && first == second;
}

std::optional<fs::path> dataFolderOf(const FileLocations& locations, const std::string& name) {
  const bool inSet = std::any_of(locations.dataSets.begin(), locations.dataSets.end(),
                                 [&](const std::vector<std::string>& set) {
                                   return std::find(set.begin(), set.end(), name) != set.end();
                                 });
  if (inSet) return wholeSetFolder(locations, name);
  std::string reason;
  fs::path folder;
  if (!findFile(locations, name, FileKind::Data, reason, &folder)) return std::nullopt;
  return folder;
}

}  // namespace qv
