/*
 * Runs the program headless on scripted key input and checks what it leaves behind: exit status,
 * error text, the page as text and image, and the PGN file. Each fixture test has its own folder,
 * which is also the working folder of the file service; the program's folder is passed beside it
 * when a test wants the real data files. The last test stands outside the fixture and feeds
 * argument lists to parsePlayOptions, comparing its messages exactly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/play_modes.h"
#include "board/pgn_reader.h"
#include "platform/disk_files.h"
#include "support/temp_folder.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

class HeadlessPlayTest : public ::testing::Test {
 protected:
  // The test's name goes into the folder's name, so that tests do not share one. Both page outputs
  // lie in that folder and go with it in TearDown.
  void SetUp() override {
    dir_ = test::freshTempFolder(
        "play_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    options_.headless = true;
    options_.screenshot = (dir_ / "shot.png").string();
    options_.screenText = (dir_ / "shot.txt").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Of use only after runHeadless, which writes the text page. A missing file gives no lines, and
  // the ASSERT on 25 rows then stops the test before it indexes them.
  std::vector<std::string> screenLines() {
    std::ifstream in(dir_ / "shot.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  fs::path dir_;
  PlayOptions options_;
};

TEST_F(HeadlessPlayTest, TheEndOfTheInputEndsTheProgramAndThePageIsWritten) {
  std::istringstream keys("e2e4\r\n");
  std::ostringstream err;
  const int status =
      runHeadless(options_, keys, err, makeDiskFileService({dir_, {QV_PROGRAM_DIR}}));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(err.str(), "");
  EXPECT_GT(fs::file_size(dir_ / "shot.png"), 1000u);
  const std::vector<std::string> lines = screenLines();
  ASSERT_EQ(lines.size(), 25u);
  // Element 1 is text row 2: the file letters are written from column 4 with a leading blank,
  // which puts the "a" in column 5, and the title follows at column 58.
  EXPECT_EQ(lines[1], "    a     b    c     d     e    f     g    h             Quorvantel");
  EXPECT_EQ(lines[3], std::string(48, ' ') + "8");
}

TEST_F(HeadlessPlayTest, AServiceErrorEndsTheProgramWithItsMessageOnStderrAndThePage) {
  std::istringstream keys("");
  std::ostringstream err;
  // With no program folder given, the empty working folder is all there is to search, so loading
  // the piece images fails.
  const int status = runHeadless(options_, keys, err, makeDiskFileService({dir_, {}}));
  EXPECT_EQ(status, 1);
  EXPECT_EQ(err.str(), "quorvantel: PIECES.EGA: File not found\n");
  const std::vector<std::string> lines = screenLines();
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[24], "PIECES.EGA: File not found");
  EXPECT_TRUE(fs::exists(dir_ / "shot.png"));
}

TEST_F(HeadlessPlayTest, ADataFileThatCannotBeReadAnywhereEndsTheProgramWithTheReason) {
  // A folder under the data file's name exists but cannot be read as a file, so the reason differs
  // from "File not found".
  fs::create_directories(dir_ / "PIECES.EGA");
  std::istringstream keys("");
  std::ostringstream err;
  EXPECT_EQ(runHeadless(options_, keys, err, makeDiskFileService({dir_, {}})), 1);
  EXPECT_EQ(err.str(), "quorvantel: PIECES.EGA: cannot be read (Is a directory)\n");
}

// Data files in the working folder that cannot be read (here folders in
// their place) do not hide the good ones beside the program: the game starts,
// draws its pieces and plays from its book.
TEST_F(HeadlessPlayTest, UnreadableDataFilesInTheWorkingFolderArePassedOver) {
  for (const char* name : {"PIECES.EGA", "BOOK.REC", "BOOK.IDX", "BOOK.DBA"})
    fs::create_directories(dir_ / name);
  std::istringstream keys("e2e4\r");
  std::ostringstream err;
  const int status =
      runHeadless(options_, keys, err, makeDiskFileService({dir_, {QV_PROGRAM_DIR}}));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(err.str(), "");
  const std::vector<std::string> lines = screenLines();
  ASSERT_EQ(lines.size(), 25u);
  // Element 4 is text row 5, the first row of the panel right of the board.
  EXPECT_NE(lines[4].find("OPENING BOOK"), std::string::npos) << lines[4];
}

// A lone book file in the working folder (here an index of no book) is not
// paired with the two others beside the program: the book there answers.
TEST_F(HeadlessPlayTest, ALoneBookFileInTheWorkingFolderLeavesTheWholeBookElsewhere) {
  // BOOK.REC is a true copy, BOOK.IDX holds only sevens and BOOK.DBA is absent, so this folder has
  // no whole book.
  fs::copy_file(fs::path(QV_PROGRAM_DIR) / "BOOK.REC", dir_ / "BOOK.REC");
  std::ofstream(dir_ / "BOOK.IDX", std::ios::binary) << std::string(105 * 3, '7');
  std::istringstream keys("e2e4\r");
  std::ostringstream err;
  EXPECT_EQ(runHeadless(options_, keys, err, makeDiskFileService({dir_, {QV_PROGRAM_DIR}})), 0);
  EXPECT_EQ(err.str(), "");
  const std::vector<std::string> lines = screenLines();
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_NE(lines[4].find("OPENING BOOK"), std::string::npos) << lines[4];
  EXPECT_NE(lines[6].find("1 - "), std::string::npos) << lines[6];
}

// --pgn: each game is appended when it is left, and the project's PGN reader
// reads the file back to the games played.
TEST_F(HeadlessPlayTest, ThePgnFileGetsEachGameWhenItIsLeft) {
  options_.pgnFile = (dir_ / "games.pgn").string();
  // The first run holds two games, parted by NEW; the second ends with its input and adds a third
  // game to the same file.
  for (const char* input : {"e2e4\rNEW\rd2d4\rQUIT\r", "g1f3\r"}) {
    std::istringstream keys(input);
    std::ostringstream err;
    EXPECT_EQ(runHeadless(options_, keys, err, makeDiskFileService({dir_, {QV_PROGRAM_DIR}})), 0);
    EXPECT_EQ(err.str(), "");
  }
  const PgnText pgn =
      readPgn(makeDiskFileService({dir_, {}})->readTextLines("games.pgn", FileKind::Working));
  EXPECT_TRUE(pgn.errors.empty());
  ASSERT_EQ(pgn.games.size(), 3u);
  // y counts down from rank 8: e2e4 is (5, 7) to (5, 5), d2d4 is (4, 7) to (4, 5) and g1f3 is (7,
  // 8) to (6, 6).
  const std::vector<Move> first = {Move{5, 7, 5, 5, 0}, Move{4, 7, 4, 5, 0}, Move{7, 8, 6, 6, 0}};
  for (std::size_t i = 0; i < 3; ++i) {
    const PgnGame& game = pgn.games[i];
    ASSERT_EQ(game.moves.size(), 2u) << i;  // the move and the engine's answer
    EXPECT_EQ(game.moves[0], first[i]) << i;
    // PGN's mark for a game without a result; each of the three was left after two moves.
    EXPECT_EQ(game.result, "*");
    EXPECT_EQ(tagValue(game, "White"), "Player");
    EXPECT_EQ(tagValue(game, "Black"), "Quorvantel");
    EXPECT_EQ(tagValue(game, "SetUp"), std::nullopt);
  }
}

TEST(PlayOptions, OptionsAreReadOrRefusedWithAMessage) {
  // One stream serves the three accepted lists, so a single check after them shows that none wrote
  // a message.
  std::ostringstream err;
  const auto window = parsePlayOptions({"--square-pixels", "--screenshot", "a.png"}, err);
  ASSERT_TRUE(window);
  EXPECT_FALSE(window->headless);
  EXPECT_TRUE(window->squarePixels);
  EXPECT_EQ(window->screenshot, "a.png");
  const auto headless = parsePlayOptions({"--headless", "--screen-text", "t.txt"}, err);
  ASSERT_TRUE(headless);
  EXPECT_TRUE(headless->headless);
  EXPECT_EQ(headless->screenText, "t.txt");
  const auto player = parsePlayOptions({"--classic", "--pgn", "games.pgn"}, err);
  ASSERT_TRUE(player);
  EXPECT_TRUE(player->classic);
  EXPECT_EQ(gameOptions(*player).pgnFile, "games.pgn");
  EXPECT_EQ(err.str(), "");

  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // An empty file name counts as none given. The long option is 2 + 10000000 bytes, of which the
  // message keeps 60: the two dashes and 58 x's. Two outputs to one file are refused even when
  // spelt differently, as "page" and "./page".
  for (const Case& c : {
           Case{{"--screenshot"}, "quorvantel: --screenshot needs a file name\n"},
           Case{{"--pgn", ""}, "quorvantel: --pgn needs a file name\n"},
           Case{{"--bogus"}, "quorvantel: unknown option '--bogus' (see quorvantel --help)\n"},
           Case{{"--" + std::string(10'000'000, 'x')},
                "quorvantel: unknown option '--" + std::string(58, 'x') +
                    "... (10000002 bytes)' (see quorvantel --help)\n"},
           Case{{"--screenshot", "page", "--headless", "--screen-text", "page"},
                "quorvantel: --screenshot 'page' and --screen-text 'page' are the same file\n"},
           Case{{"--screen-text", "./page", "--screenshot", "page"},
                "quorvantel: --screenshot 'page' and --screen-text './page' are the same file\n"},
           Case{{"--headless", "--square-pixels"},
                "quorvantel: --square-pixels and --full-screen apply to the window, not "
                "--headless\n"},
       }) {
    std::ostringstream message;
    EXPECT_FALSE(parsePlayOptions(c.args, message));
    EXPECT_EQ(message.str(), c.message);
  }
}

}  // namespace
}  // namespace qv
