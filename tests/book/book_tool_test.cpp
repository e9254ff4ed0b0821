/*
 * Runs the book tool with argument lists and checks its exit status, its two output texts and the
 * files it leaves. The build command turns sources into the three book files, verify checks such a
 * book and dump prints it. Status 0 means success, 1 a fault in the sources or files, and 2
 * arguments that make no command. Sources and book share the fixture's folder, and tests of verify
 * and dump build a book first, then damage it where they need to.
 */
#include "tools/book/book_tool.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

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
  // One file is enough for true, so a book written only in part is noticed as well.
  bool anyBookFile() const {
    for (const char* name : {"BOOK.REC", "BOOK.IDX", "BOOK.DBA"}) {
      if (fs::exists(folder.path() / name)) return true;
    }
    return false;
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
  folder.write("lines.txt", "e2e4\n");
  ASSERT_EQ(run({"build", folder.path().string(), path("lines.txt")}).status, 0);
  // The bytes of the old book, to be compared after the failed build.
  std::map<std::string, std::string> before;
  for (const char* name : {"BOOK.REC", "BOOK.IDX", "BOOK.DBA"}) {
    std::ifstream in(folder.path() / name, std::ios::binary);
    // The empty braces stand for the end-of-stream iterator, so the whole file is read.
    before[name] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Eight first moves with eight replies each make 8 + 64 = 72 different moves. At 105 bytes a
  // record the index needs 7560 bytes, well above the limit of 4096 set below.
  std::string lines;
  for (const char* a : {"a2a3", "b2b3", "c2c3", "d2d3", "e2e3", "f2f3", "g2g3", "h2h3"}) {
    for (const char* b : {"a7a6", "b7b6", "c7c6", "d7d6", "e7e6", "f7f6", "g7g6", "h7h6"})
      lines += std::string(a) + " " + b + "\n";
  }
  folder.write("lines.txt", lines);

  rlimit kept{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &kept), 0);
  // By default SIGXFSZ ends the process. Ignored, it lets the write fail with an error that the
  // tool can report.
  const auto keptSignal = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = kept;
  // Only the soft limit is lowered; the hard limit stays, so the old value can be set again
  // afterwards.
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // The limit holds for the whole test process. Nothing between setting and restoring it may leave
  // the test early, so the checks on the build wait until both limit and signal are back.
  const CommandRun build = run({"build", folder.path().string(), path("lines.txt")});
  setrlimit(RLIMIT_FSIZE, &kept);
  std::signal(SIGXFSZ, keptSignal);

  EXPECT_EQ(build.status, 1);
  EXPECT_EQ(build.err, "quorvantel-book build: " + folder.path().string() +
                           "/BOOK.IDX: cannot be written (File too large)\n");
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder.path()))
    names.insert(entry.path().filename().string());
  // Exactly the book and the source: a temporary file left over would show up here as a further
  // name.
  EXPECT_EQ(names, (std::set<std::string>{"BOOK.DBA", "BOOK.IDX", "BOOK.REC", "lines.txt"}));
  for (const auto& [name, bytes] : before) {
    std::ifstream in(folder.path() / name, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), bytes) << name;
  }
  EXPECT_EQ(run({"verify", folder.path().string()}).status, 0);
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
