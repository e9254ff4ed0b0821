#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <functional>

#include "platform/disk_files.h"
#include "platform/service_error.h"
#include "support/service_error_text.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

class DiskFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("qv_files_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "work");
    fs::create_directories(root_ / "share");
    files_ = makeDiskFileService({root_ / "work", {root_ / "share"}});
  }
  void TearDown() override { fs::remove_all(root_); }

  void write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string errorOf(const std::function<void()>& f) { return test::serviceErrorOf(f); }

  fs::path root_;
  std::unique_ptr<FileService> files_;
};

TEST_F(DiskFilesTest, TextLinesAreWrittenWithCrLfAndReadBack) {
  files_->writeTextLines("CHESS.LOG", {"a", " ", "MOVE"});
  files_->appendTextLines("CHESS.LOG", {"b"});
  EXPECT_EQ(contents(root_ / "work/CHESS.LOG"), "a\r\n \r\nMOVE\r\nb\r\n");
  EXPECT_EQ(files_->readTextLines("CHESS.LOG", FileKind::Working),
            (std::vector<std::string>{"a", " ", "MOVE", "b"}));
  files_->writeTextLines("CHESS.LOG", {"new"});
  EXPECT_EQ(contents(root_ / "work/CHESS.LOG"), "new\r\n");
}

TEST_F(DiskFilesTest, DataFilesAreFoundInTheDataFoldersWorkingFilesAreNot) {
  write(root_ / "share/BOOK.REC", "shared\r\n");
  write(root_ / "share/FEN.IN", "x\n");
  EXPECT_EQ(files_->readTextLines("BOOK.REC", FileKind::Data), std::vector<std::string>{"shared"});
  EXPECT_EQ(errorOf([&] { files_->readTextLines("FEN.IN", FileKind::Working); }),
            "FEN.IN: File not found");
  write(root_ / "work/BOOK.REC", "local\n");
  EXPECT_EQ(files_->readTextLines("BOOK.REC", FileKind::Data), std::vector<std::string>{"local"});
  EXPECT_EQ(errorOf([&] { files_->readBinaryFile("PIECES.EGA", FileKind::Data); }),
            "PIECES.EGA: File not found");
}

// A package installed under another prefix than the build's reads its own
// data, never those of an installation at the build's prefix.
TEST(DefaultFileLocations, TheDataBesideTheProgramComeBeforeTheBuildsPrefix) {
  const fs::path exeDir = fs::read_symlink("/proc/self/exe").parent_path();
  const FileLocations locations = defaultFileLocations();
  EXPECT_EQ(locations.workingDir, fs::path("."));
  ASSERT_EQ(locations.dataDirs.size(), 3u);
  EXPECT_EQ(locations.dataDirs[0], exeDir.parent_path() / "share" / "quorvantel");
  EXPECT_EQ(locations.dataDirs[2], exeDir);
}

TEST_F(DiskFilesTest, RecordsBeyondTheEndReadAsZeroBytes) {
  write(root_ / "work/BOOK.IDX", "abcdefgh12");
  auto file = files_->openRecordFile("BOOK.IDX", 4, FileKind::Data);
  EXPECT_EQ(file->recordCount(), 2);
  EXPECT_EQ(file->read(2), (std::vector<std::uint8_t>{'e', 'f', 'g', 'h'}));
  EXPECT_EQ(file->read(3), (std::vector<std::uint8_t>{0, 0, 0, 0}));  // the partial record too
  EXPECT_EQ(errorOf([&] { file->read(0); }), "BOOK.IDX: Bad record number");
  auto missing = files_->openRecordFile("BOOK.DBA", 76, FileKind::Data);
  EXPECT_EQ(missing->recordCount(), 0);
  EXPECT_EQ(missing->read(1), std::vector<std::uint8_t>(76, 0));
  EXPECT_FALSE(fs::exists(root_ / "work/BOOK.DBA"));  // opening created nothing
}

TEST_F(DiskFilesTest, AnUnwritableFileIsAServiceErrorNamingIt) {
  fs::create_directories(root_ / "work/CHESS.LOG");  // a folder where the log should be
  EXPECT_TRUE(errorOf([&] {
                files_->appendTextLines("CHESS.LOG", {"x"});
              }).starts_with("CHESS.LOG: cannot be written"));
  files_->writeBinaryFile("BOOK.DBA", {1, 2, 3});
  EXPECT_EQ(contents(root_ / "work/BOOK.DBA"), std::string("\x01\x02\x03"));
}

// A file size limit stops a write partway as a full disk does (EFBIG where
// the disk gives ENOSPC): the entry that does not fit is not left in part.
TEST_F(DiskFilesTest, AnEntryThatDoesNotFitLeavesTheFileAsItWas) {
  files_->writeTextLines("CHESS.LOG", {"header"});
  files_->appendTextLines("CHESS.LOG", {" ", "  1. E2E4", " "});
  const std::string before = contents(root_ / "work/CHESS.LOG");

  rlimit kept{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &kept), 0);
  const auto keptSignal = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = kept;
  small.rlim_cur = before.size() + 10;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const std::string error = errorOf([&] {
    files_->appendTextLines("CHESS.LOG", {" ", "  1.  ... E7E5 (BOOK)", " "});
  });
  setrlimit(RLIMIT_FSIZE, &kept);
  std::signal(SIGXFSZ, keptSignal);

  EXPECT_EQ(error, "CHESS.LOG: cannot be written (File too large)");
  EXPECT_EQ(contents(root_ / "work/CHESS.LOG"), before);
  // A full device: nothing to cut back, the same clear error.
  if (fs::exists("/dev/full")) {
    fs::create_symlink("/dev/full", root_ / "work/FULL.LOG");
    EXPECT_EQ(errorOf([&] { files_->appendTextLines("FULL.LOG", {"x"}); }),
              "FULL.LOG: cannot be written (No space left on device)");
  }
}

}  // namespace
}  // namespace qv
