#include "tools/book/book_tool.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <thread>

#include "book/book_fixture.h"
#include "support/command_run.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

using test::CommandRun;

// The runner gets the tool's function itself and returns the status with the texts for output and
// errors.
CommandRun run(const std::vector<std::string>& args) {
  return test::runCommand(runBookTool, args);
}

class BookTool : public ::testing::Test {
 protected:
  std::string path(std::string_view name) const { return (folder.path() / name).string(); }
  bool anyBookFile() const {
    for (const char* name : {"BOOK.REC", "BOOK.IDX", "BOOK.DBA"}) {
      if (fs::exists(folder.path() / name)) return true;
    }
    return false;
  }
  // The bytes of the book files that are files.
  std::map<std::string, std::string> bookBytes() const {
    std::map<std::string, std::string> bytes;
    for (const char* name : {"BOOK.REC", "BOOK.IDX", "BOOK.DBA"}) {
      if (!fs::is_regular_file(folder.path() / name)) continue;
      std::ifstream in(folder.path() / name, std::ios::binary);
      bytes[name] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return bytes;
  }
  // The book files whose bytes are no longer those of `before`.
  std::set<std::string> changedSince(const std::map<std::string, std::string>& before) const {
    const std::map<std::string, std::string> now = bookBytes();
    std::set<std::string> changed;
    for (const auto& [name, bytes] : before) {
      if (!now.contains(name) || now.at(name) != bytes) changed.insert(name);
    }
    for (const auto& [name, bytes] : now) {
      if (!before.contains(name)) changed.insert(name);
    }
    return changed;
  }
  std::set<std::string> names() const {
    std::set<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder.path()))
      found.insert(entry.path().filename().string());
    return found;
  }
  // A book of "e2e4" in the folder, and lines.txt ready for another.
  void buildABookAndNewLines() {
    folder.write("lines.txt", "e2e4\n");
    ASSERT_EQ(run({"build", folder.path().string(), path("lines.txt")}).status, 0);
    folder.write("lines.txt", manyLines());
  }
  // The folder holds the book files as they were and nothing beside them.
  void expectTheOldBook(const std::map<std::string, std::string>& before) const {
    EXPECT_EQ(names(), (std::set<std::string>{"BOOK.DBA", "BOOK.IDX", "BOOK.REC", "lines.txt"}));
    EXPECT_EQ(changedSince(before), std::set<std::string>{});
  }
  // Sixty-four lines of play, a book unlike the one of "e2e4".
  static std::string manyLines() {
    std::string lines;
    for (const char* a : {"a2a3", "b2b3", "c2c3", "d2d3", "e2e3", "f2f3", "g2g3", "h2h3"}) {
      for (const char* b : {"a7a6", "b7b6", "c7c6", "d7d6", "e7e6", "f7f6", "g7g6", "h7h6"})
        lines += std::string(a) + " " + b + "\n";
    }
    return lines;
  }
  test::BookFolder folder;
};

TEST_F(BookTool, BuildsABookThatVerifiesAndDumps) {
  folder.write("lines.txt", "# two lines\ne2e4 e7e5 g1f3\ne2e4 c7c5\n");
  folder.write("games.pgn", "[Event \"x\"]\n1. d4 d5 2. c4 e6 3. Nc3 *\n");
  // Four half-moves per line drop the game's fifth, Nc3. The nine moves left include e2e4 twice,
  // which makes 8. They start from 6 positions, and a tree of depth 3 is the smallest that holds
  // six, since depth 2 holds three.
  const CommandRun build =
      run({"build", "--plies", "4", folder.path().string(), path("lines.txt"), path("games.pgn")});
  EXPECT_EQ(build.status, 0) << build.err;
  EXPECT_EQ(build.out, "BOOK.REC, BOOK.IDX, BOOK.DBA written to " + folder.path().string() +
                           ": 3 lines of play, 6 positions, 8 moves; tree depth 3, at most 2 "
                           "moves for one position\n");
  const CommandRun verify = run({"verify", folder.path().string()});
  EXPECT_EQ(verify.status, 0) << verify.out;
  EXPECT_NE(verify.out.find("no faults"), std::string::npos) << verify.out;
  const CommandRun dump = run({"dump", folder.path().string()});
  EXPECT_EQ(dump.status, 0);
  EXPECT_NE(dump.out.find("# Quorvantel opening book: 6 positions, 8 moves\n"), std::string::npos)
      << dump.out;
  // A position's moves stand on one line in the order the sources first gave them. e2e4 appears
  // once, though two lines begin with it.
  EXPECT_NE(dump.out.find("W rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR  e2e4 d2d4\n"),
            std::string::npos)
      << dump.out;
}

TEST_F(BookTool, AFaultyLineFailsTheBuildAndNoFileIsWritten) {
  folder.write("lines.txt", "e2e4 e7e5\ne2e4 e7e5 g1f3 b8c6 f1b6\nd2d4\n");
  folder.write("more.txt", "c2c4 c7c5 c4c5\n");
  // Each source has one faulty line, and both are reported: the build reads all sources before it
  // gives up, so one run shows every fault.
  const CommandRun build =
      run({"build", folder.path().string(), path("lines.txt"), path("more.txt")});
  EXPECT_EQ(build.status, 1);
  EXPECT_EQ(build.err, path("lines.txt") + ":2: illegal move 'f1b6' (half-move 5)\n" +
                           path("more.txt") + ":1: illegal move 'c4c5' (half-move 3)\n" +
                           "quorvantel-book build: 2 faulty lines; no file written\n");
  EXPECT_FALSE(anyBookFile());
}

// A disk that fills up during a rebuild (a file size limit stops the writes
// as a full disk does): the old book stays whole and nothing is left beside
// it.
TEST_F(BookTool, ABuildThatCannotWriteItsFilesLeavesTheOldBookAsItWas) {
  buildABookAndNewLines();
  const std::map<std::string, std::string> before = bookBytes();

  rlimit kept{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &kept), 0);
  const auto keptSignal = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = kept;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const CommandRun build = run({"build", folder.path().string(), path("lines.txt")});
  setrlimit(RLIMIT_FSIZE, &kept);
  std::signal(SIGXFSZ, keptSignal);

  EXPECT_EQ(build.status, 1);
  EXPECT_EQ(build.err, "quorvantel-book build: " + folder.path().string() +
                           "/BOOK.IDX: cannot be written (File too large)\n");
  expectTheOldBook(before);
  EXPECT_EQ(run({"verify", folder.path().string()}).status, 0);
}

// The last of the three names cannot be taken once the first two are
// replaced: a folder stands there, or (in a shared folder with the sticky
// bit) a file of another user. The first two get their old files back.
TEST_F(BookTool, ABuildWhoseLastFileCannotTakeItsNameLeavesTheOldBookAsItWas) {
  buildABookAndNewLines();
  const std::string failure = "quorvantel-book build: " + folder.path().string() + "/BOOK.DBA: ";

  {
    SCOPED_TRACE("BOOK.DBA a folder");
    folder.remove("BOOK.DBA");
    fs::create_directory(folder.path() / "BOOK.DBA");
    folder.write("BOOK.DBA/kept", "x");
    const std::map<std::string, std::string> before = bookBytes();
    const CommandRun build = run({"build", folder.path().string(), path("lines.txt")});
    EXPECT_EQ(build.status, 1);
    EXPECT_EQ(build.err, failure + "cannot be written (Is a directory)\n");
    expectTheOldBook(before);
    EXPECT_TRUE(fs::exists(folder.path() / "BOOK.DBA/kept"));
  }

  // Another user's BOOK.DBA in a sticky folder needs two users: run as root,
  // the build runs as nobody.
  if (::geteuid() != 0) GTEST_SKIP() << "another user's file needs root to set up";
  SCOPED_TRACE("another user's BOOK.DBA in a sticky folder");
  fs::remove_all(folder.path() / "BOOK.DBA");
  buildABookAndNewLines();
  constexpr uid_t kNobody = 65534;
  ASSERT_EQ(::chmod(folder.path().c_str(), 01777), 0);
  for (const char* name : {"BOOK.REC", "BOOK.IDX", "lines.txt"})
    ASSERT_EQ(::chown((folder.path() / name).c_str(), kNobody, kNobody), 0);
  const std::map<std::string, std::string> before = bookBytes();
  int pipeEnds[2];
  ASSERT_EQ(::pipe(pipeEnds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(pipeEnds[0]);
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(99);
    const CommandRun asNobody = run({"build", folder.path().string(), path("lines.txt")});
    if (::write(pipeEnds[1], asNobody.err.data(), asNobody.err.size()) < 0) ::_exit(98);
    ::_exit(asNobody.status);
  }
  ::close(pipeEnds[1]);
  std::string err;
  char chunk[512];
  for (ssize_t n; (n = ::read(pipeEnds[0], chunk, sizeof chunk)) > 0;)
    err.append(chunk, static_cast<std::size_t>(n));
  ::close(pipeEnds[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(err, failure + "cannot be written (Operation not permitted)\n");
  expectTheOldBook(before);
  EXPECT_EQ(run({"verify", folder.path().string()}).status, 0);
}

// Two builds into one folder at once: the second puts its files in place only
// once the first has put all of its own (it waits for the folder's lock), so
// the folder ends with one whole book.
TEST_F(BookTool, BuildsIntoOneFolderTakeTheirPlacesOneAfterTheOther) {
  buildABookAndNewLines();
  const std::map<std::string, std::string> before = bookBytes();

  // Another build holds the folder while it renames.
  const int held = ::open(folder.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  CommandRun build;
  std::atomic<bool> done{false};
  std::thread second([&] {
    build = run({"build", folder.path().string(), path("lines.txt")});
    done = true;
  });
  // Its three files are written beside the book; it then waits.
  const auto temporaries = [&] {
    int count = 0;
    for (const std::string& name : names()) count += name.ends_with(".tmp") ? 1 : 0;
    return count;
  };
  for (int i = 0; i < 2000 && temporaries() < 3 && !done; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(temporaries(), 3);
  EXPECT_EQ(changedSince(before), std::set<std::string>{});
  ::close(held);
  second.join();

  EXPECT_EQ(build.status, 0) << build.err;
  EXPECT_EQ(names(), (std::set<std::string>{"BOOK.DBA", "BOOK.IDX", "BOOK.REC", "lines.txt"}));
  const CommandRun verify = run({"verify", folder.path().string()});
  EXPECT_EQ(verify.status, 0) << verify.out;
  EXPECT_NE(verify.out.find("9 positions, 72 moves"), std::string::npos) << verify.out;
}

TEST_F(BookTool, VerifyAndDumpReportMissingFiles) {
  folder.write("lines.txt", "e2e4\n");
  ASSERT_EQ(run({"build", folder.path().string(), path("lines.txt")}).status, 0);
  folder.remove("BOOK.DBA");
  const CommandRun verify = run({"verify", folder.path().string()});
  EXPECT_EQ(verify.status, 1);
  // verify prints a missing file among its findings on the normal output, not as an error text.
  EXPECT_NE(verify.out.find("BOOK.DBA: File not found"), std::string::npos) << verify.out;
  EXPECT_EQ(run({"dump", folder.path().string()}).status, 1);
}

// A sparse index of 2 GB (a few KB on disk): verify and dump read the
// records the tree reaches, where they stand; beyond what ten-digit record
// numbers can name, both refuse the file.
TEST_F(BookTool, VerifyAndDumpReadHugeSparseFilesByRecordAndRefuseThemBeyondReach) {
  folder.write("lines.txt", "e2e4\n");
  ASSERT_EQ(run({"build", folder.path().string(), path("lines.txt")}).status, 0);
  // The file grows without a change to its first record, which is the root and the only one in
  // use.
  fs::resize_file(folder.path() / "BOOK.IDX", 2'000'000'040ULL);  // 19047619 records
  const CommandRun verify = run({"verify", folder.path().string()});
  EXPECT_EQ(verify.status, 1);
  // Records 2 to 21 are named one by one and the rest only counted: 19047619 - 1 - 20 = 19047598.
  // The report thus stays short however large the file is, and record 22 must not appear by name.
  EXPECT_NE(verify.out.find("BOOK.IDX record 2: not reachable from the root\n"), std::string::npos)
      << verify.out;
  EXPECT_NE(verify.out.find("BOOK.IDX: 19047598 more records not reachable from the root\n"),
            std::string::npos)
      << verify.out;
  EXPECT_EQ(verify.out.find("record 22:"), std::string::npos) << verify.out;
  const CommandRun dump = run({"dump", folder.path().string()});
  // Records outside the tree do not trouble dump, which follows the links from the root and finds
  // the one position.
  EXPECT_EQ(dump.status, 0) << dump.err;
  EXPECT_NE(dump.out.find("  e2e4\n# 1 positions, 1 moves\n"), std::string::npos) << dump.out;

  std::error_code ec;
  // This is 10000000000 records, one more than the largest ten-digit number. A file system may
  // refuse such a size, so the error is taken as a code and the rest of the test is skipped; the
  // checks above have run by then.
  fs::resize_file(folder.path() / "BOOK.IDX", 9'999'999'999ULL * 105 + 105, ec);
  if (ec) GTEST_SKIP() << "no sparse file of a terabyte here: " << ec.message();
  const std::string refusal =
      "BOOK.IDX: 1050000000000 bytes, more than its record numbers can reach (9999999999 "
      "records of 105 bytes)";
  const CommandRun huge = run({"verify", folder.path().string()});
  EXPECT_EQ(huge.status, 1);
  EXPECT_NE(huge.out.find(refusal + "\n"), std::string::npos) << huge.out;
  const CommandRun hugeDump = run({"dump", folder.path().string()});
  EXPECT_EQ(hugeDump.status, 1);
  EXPECT_EQ(hugeDump.err, "quorvantel-book dump: " + folder.path().string() + "/" + refusal + "\n");
}

TEST_F(BookTool, BadArgumentsExitWithStatusTwo) {
  // In order: no command, an unknown one, build without folder, without source, with zero plies,
  // with no number after the option and with an unknown option, then verify without a folder and
  // dump with two.
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{},
                                             {"brew"},
                                             {"build"},
                                             {"build", "out"},
                                             {"build", "--plies", "0", "out", "x.pgn"},
                                             {"build", "--plies"},
                                             {"build", "--fast", "out", "x"},
                                             {"verify"},
                                             {"dump", "a", "b"}}) {
    EXPECT_EQ(run(args).status, 2) << ::testing::PrintToString(args);
  }
  EXPECT_EQ(run({"--help"}).status, 0);
  // These arguments are well formed, so the complaint is about the file and names its full path.
  EXPECT_EQ(run({"build", folder.path().string(), path("missing.txt")}).err,
            "quorvantel-book build: " + path("missing.txt") + ": File not found\n");
}

}  // namespace
}  // namespace qv
