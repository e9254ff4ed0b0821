#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <functional>

#include "common/service_error.h"
#include "platform/disk_files.h"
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
}

// Someone else's file behind a link at the log's name: making the log anew
// replaces the link with a file of its own, and appends refuse to write
// through a link.
TEST_F(DiskFilesTest, LinksAtAWorkingFilesNameAreNeverWrittenThrough) {
  write(root_ / "victim", "precious\n");
  for (const bool hard : {false, true}) {
    SCOPED_TRACE(hard ? "hard link" : "symbolic link");
    const fs::path log = root_ / "work/CHESS.LOG";
    fs::remove(log);
    hard ? fs::create_hard_link(root_ / "victim", log) : fs::create_symlink(root_ / "victim", log);
    EXPECT_EQ(errorOf([&] { files_->appendTextLines("CHESS.LOG", {"x"}); }),
              hard ? "CHESS.LOG: cannot be written (it has further hard links, so it may be "
                     "another file)"
                   : "CHESS.LOG: cannot be written (a symbolic link stands in its place)");
    files_->writeTextLines("CHESS.LOG", {"header"});
    files_->appendTextLines("CHESS.LOG", {"entry"});
    EXPECT_FALSE(fs::is_symlink(log));
    EXPECT_EQ(contents(log), "header\r\nentry\r\n");
    EXPECT_EQ(contents(root_ / "victim"), "precious\n");
    EXPECT_EQ(fs::hard_link_count(root_ / "victim"), 1u);
  }
  // Nothing is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "work"), fs::directory_iterator()), 1);
}

// A second service (a second game) in the folder keeps out of the log that
// the first holds; the first may make its log anew (Esc) as often as it likes.
TEST_F(DiskFilesTest, ALogInUseIsNotTakenOverByASecondGame) {
  files_->writeTextLines("CHESS.LOG", {"first"});
  auto second = makeDiskFileService({root_ / "work", {}});
  EXPECT_EQ(errorOf([&] { second->writeTextLines("CHESS.LOG", {"second"}); }),
            "CHESS.LOG: in use by another game in this folder");
  files_->writeTextLines("CHESS.LOG", {"first again"});
  EXPECT_EQ(errorOf([&] { second->writeTextLines("CHESS.LOG", {"second"}); }),
            "CHESS.LOG: in use by another game in this folder");
  // Removed during the game: the next entry makes it anew, still held.
  fs::remove(root_ / "work/CHESS.LOG");
  files_->appendTextLines("CHESS.LOG", {"entry"});
  EXPECT_EQ(errorOf([&] { second->writeTextLines("CHESS.LOG", {"second"}); }),
            "CHESS.LOG: in use by another game in this folder");
  EXPECT_EQ(contents(root_ / "work/CHESS.LOG"), "entry\r\n");
  files_.reset();  // the first game ends
  second->writeTextLines("CHESS.LOG", {"second"});
  EXPECT_EQ(contents(root_ / "work/CHESS.LOG"), "second\r\n");
}

// What exists but cannot be read says why, and the data search passes over
// it to the next folder.
TEST_F(DiskFilesTest, UnreadableFilesSayWhyAndDataSearchPassesOverThem) {
  fs::create_directories(root_ / "work/FEN.IN");
  ASSERT_EQ(::mkfifo((root_ / "work/PIPE.IN").c_str(), 0600), 0);
  EXPECT_EQ(errorOf([&] { files_->readTextLines("FEN.IN", FileKind::Working); }),
            "FEN.IN: cannot be read (Is a directory)");
  EXPECT_EQ(errorOf([&] { files_->readBinaryFile("PIPE.IN", FileKind::Working); }),
            "PIPE.IN: cannot be read (not a regular file)");
  fs::create_directories(root_ / "work/PIECES.EGA");
  EXPECT_EQ(errorOf([&] { files_->readBinaryFile("PIECES.EGA", FileKind::Data); }),
            "PIECES.EGA: cannot be read (Is a directory)");
  write(root_ / "share/PIECES.EGA", "good");
  EXPECT_EQ(files_->readBinaryFile("PIECES.EGA", FileKind::Data),
            (std::vector<std::uint8_t>{'g', 'o', 'o', 'd'}));
  EXPECT_TRUE(files_->exists("PIECES.EGA", FileKind::Data));
  EXPECT_FALSE(files_->exists("PIPE.IN", FileKind::Working));
  fs::create_directories(root_ / "work/BOOK.IDX");
  EXPECT_EQ(errorOf([&] { files_->openRecordFile("BOOK.IDX", 105, FileKind::Data); }),
            "BOOK.IDX: cannot be read (Is a directory)");
  if (::geteuid() != 0) {  // root reads whatever the permissions say
    write(root_ / "work/BOOK.REC", "x\n");
    fs::permissions(root_ / "work/BOOK.REC", fs::perms::none);
    EXPECT_EQ(errorOf([&] { files_->readTextLines("BOOK.REC", FileKind::Data); }),
              "BOOK.REC: cannot be read (Permission denied)");
  }
}

TEST_F(DiskFilesTest, ReadsTakeNoMoreThanTheirLimit) {
  write(root_ / "work/FEN.IN", "12345\n789");
  EXPECT_EQ(files_->readTextLines("FEN.IN", FileKind::Working, 9),
            (std::vector<std::string>{"12345", "789"}));
  EXPECT_EQ(errorOf([&] { files_->readTextLines("FEN.IN", FileKind::Working, 8); }),
            "FEN.IN: larger than 8 bytes");
  EXPECT_EQ(files_->readBinaryFile("FEN.IN", FileKind::Working, 3),
            (std::vector<std::uint8_t>{'1', '2', '3'}));
}

// Files written together: when one does not fit, none takes its place and
// nothing written is left behind.
TEST_F(DiskFilesTest, FilesWrittenTogetherTakeTheirPlaceOnlyWhenAllAreWhole) {
  write(root_ / "work/A", "old a");
  write(root_ / "work/B", "old b");
  rlimit kept{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &kept), 0);
  const auto keptSignal = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = kept;
  small.rlim_cur = 1000;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const std::string error = errorOf([&] {
    files_->writeBinaryFiles(
        {{"A", std::vector<std::uint8_t>(10, 'a')}, {"B", std::vector<std::uint8_t>(5000, 'b')}});
  });
  setrlimit(RLIMIT_FSIZE, &kept);
  std::signal(SIGXFSZ, keptSignal);
  EXPECT_EQ(error, "B: cannot be written (File too large)");
  EXPECT_EQ(contents(root_ / "work/A"), "old a");
  EXPECT_EQ(contents(root_ / "work/B"), "old b");
  EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "work"), fs::directory_iterator()), 2);
  files_->writeBinaryFiles({{"A", {'1'}}, {"B", {'2'}}});
  EXPECT_EQ(contents(root_ / "work/A") + contents(root_ / "work/B"), "12");
}

}  // namespace
}  // namespace qv
