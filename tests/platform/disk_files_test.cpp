#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <functional>

#include "common/service_error.h"
#include "platform/disk_files.h"
#include "support/service_error_text.h"
#include "support/temp_folder.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

class DiskFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = test::freshTempFolder(
        "files_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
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

// The book's three files come from one folder: the first that holds them
// all readable. Only where none does is each taken where it is found first.
TEST_F(DiskFilesTest, TheFilesOfASetComeFromTheFirstFolderThatHoldsThemAll) {
  const FileLocations locations{root_ / "work", {root_ / "share"}};
  const auto readRec = [&] { return files_->readTextLines("BOOK.REC", FileKind::Data); };
  const auto idxBytes = [&] {
    return files_->openRecordFile("BOOK.IDX", 1, FileKind::Data)->byteSize();
  };
  // No folder holds the whole set: each file where it is found first.
  write(root_ / "work/BOOK.IDX", "lone");
  write(root_ / "share/BOOK.REC", "shared\n");
  EXPECT_EQ(idxBytes(), 4u);
  EXPECT_EQ(dataFolderOf(locations, "BOOK.IDX"), std::nullopt);
  EXPECT_EQ(readRec(), std::vector<std::string>{"shared"});
  // The shared folder holds the whole set: the lone BOOK.IDX is passed over.
  write(root_ / "share/BOOK.IDX", "shared index");
  write(root_ / "share/BOOK.DBA", "");
  EXPECT_EQ(idxBytes(), 12u);
  EXPECT_EQ(dataFolderOf(locations, "BOOK.IDX"), root_ / "share");
  // A whole set in the current folder comes first; one of its files that
  // cannot be read spoils the set.
  write(root_ / "work/BOOK.REC", "local\n");
  fs::create_directories(root_ / "work/BOOK.DBA");
  EXPECT_EQ(readRec(), std::vector<std::string>{"shared"});
  fs::remove(root_ / "work/BOOK.DBA");
  write(root_ / "work/BOOK.DBA", "");
  EXPECT_EQ(readRec(), std::vector<std::string>{"local"});
  EXPECT_EQ(idxBytes(), 4u);
  EXPECT_EQ(dataFolderOf(locations, "BOOK.DBA"), root_ / "work");
  // Files of no set are looked up on their own.
  write(root_ / "share/PIECES.EGA", "p");
  EXPECT_EQ(dataFolderOf(locations, "PIECES.EGA"), root_ / "share");
  EXPECT_EQ(dataFolderOf(locations, "FEN.IN"), std::nullopt);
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
// The temporary files that killed games left beside CHESS.LOG go when the log
// is made anew; those of a running process or held locked stay, and so does
// every other name.
TEST_F(DiskFilesTest, TheTemporaryFilesOfKilledWritersAreRemovedWhenTheLogIsMade) {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  ASSERT_EQ(::waitpid(child, nullptr, 0), child);
  const std::string dead = std::to_string(child);
  const std::string living = std::to_string(::getpid());
  const fs::path work = root_ / "work";
  const std::vector<std::string> stale = {"CHESS.LOG." + dead + "-0.tmp",
                                          "CHESS.LOG." + dead + "-13.tmp"};
  const std::vector<std::string> kept = {
      "CHESS.LOG." + living + "-0.tmp", "CHESS.LOG." + dead + "-1.tmp",  // locked below
      "CHESS.LOG." + dead + ".tmp",     "CHESS.LOG.x-0.tmp",
      "CHESS.LOGS." + dead + "-0.tmp",  "FEN.IN." + dead + "-0.tmp",
      "CHESS.LOG." + dead + "-0.tmp.1"};
  for (const auto& names : {stale, kept}) {
    for (const std::string& name : names) write(work / name, "left");
  }
  const int locked = ::open((work / kept[1]).c_str(), O_RDONLY);
  ASSERT_GE(locked, 0);
  ASSERT_EQ(::flock(locked, LOCK_EX), 0);
  files_->writeTextLines("CHESS.LOG", {"log"});
  ::close(locked);
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(work)) {
    left.push_back(entry.path().filename().string());
  }
  std::vector<std::string> expected = kept;
  expected.push_back("CHESS.LOG");
  std::sort(left.begin(), left.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(left, expected);
  EXPECT_EQ(contents(work / "CHESS.LOG"), "log\r\n");
}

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
