/*
 * Pins the exact text of the game log, first through the functions that format fields and lines,
 * then through a GameLog that writes to a real folder. The expected strings hold every blank, so a
 * change of column width shows up here.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/game_log.h"
#include "platform/disk_files.h"
#include "support/temp_folder.h"

namespace qv {
namespace {

TEST(GameLog, NumberFieldsRightAlignAndMarkWhatDoesNotFit) {
  EXPECT_EQ(logNumberField(1, 3), "  1");
  EXPECT_EQ(logNumberField(999, 3), "999");
  // A number too wide for its field is written in full behind a percent sign, which makes the line
  // longer instead of losing digits.
  EXPECT_EQ(logNumberField(1000, 3), "%1000");
  EXPECT_EQ(logNumberField(0, 6), "     0");
  EXPECT_EQ(logNumberField(1234567, 6), "%1234567");
  struct Case {
    int score;
    const char* text;
  };
  // Scores are in hundredths, right-aligned to seven characters: 35 gives 0.35. The -5 case guards
  // the minus sign, which the whole part, 0, cannot carry.
  for (const Case& c :
       {Case{35, "   0.35"}, Case{-120, "  -1.20"}, Case{-5, "  -0.05"}, Case{0, "   0.00"},
        Case{19000, " 190.00"}, Case{-19000, "-190.00"}, Case{-32768, "-327.68"}}) {
    EXPECT_EQ(logScoreField(c.score), c.text) << c.score;
  }
}

TEST(GameLog, EntryLines) {
  EXPECT_EQ(
      logHeaderLines("12-20-2026", "21:05:09"),
      (std::vector<std::string>{"12-20-2026 21:05:09", " ", "MOVE     TIME    SCORE DEPTH LINE"}));
  using Lines = std::vector<std::string>;
  EXPECT_EQ(logMoveEntryLines(1, false, "E2E4", false), (Lines{" ", "  1. E2E4", " "}));
  // The first flag puts the dots of a black move before the text, the second adds the book mark.
  EXPECT_EQ(logMoveEntryLines(1, true, "E7E5", true), (Lines{" ", "  1.  ... E7E5 (BOOK)", " "}));
  EXPECT_EQ(logMoveEntryLines(1, true, "", false), (Lines{" ", "  1.  ... ", " "}));
  EXPECT_EQ(logMoveEntryLines(1000, false, "G1F3", false), (Lines{" ", "%1000. G1F3", " "}));
  EXPECT_EQ(logProgressLine(12, 3, 35, 3, true, {"E7E5", "G1F3", "B8C6"}),
            " 12.       3s     0.35 ( 3)  ... E7E5 G1F3 B8C6  ");
  EXPECT_EQ(logProgressLine(7, 41, -120, 10, false, {"D2D4", "D7D5"}),
            "  7.      41s    -1.20 (10) D2D4 D7D5  ");
}

TEST(GameLog, WritesWholeEntriesWithCrLf) {
  namespace fs = std::filesystem;
  const fs::path dir = test::freshTempFolder("game_log_test");
  auto files = makeDiskFileService({dir, {}});
  GameLog log(*files);
  log.writeHeader("01-02-2027", "03:04:05");
  log.logMoveEntry(1, false, "E2E4", false);
  log.logProgress(1, 0, -9, 2, true, {"E7E5", "D2D4"});
  // The log object is still alive here, so its lines must reach the disk without waiting for its
  // destructor. Binary mode keeps the CR LF pairs visible.
  std::ifstream in(dir / "CHESS.LOG", std::ios::binary);
  const std::string bytes(std::istreambuf_iterator<char>(in), {});
  EXPECT_EQ(
      bytes,
      "01-02-2027 03:04:05\r\n \r\nMOVE     TIME    SCORE DEPTH LINE\r\n \r\n  1. E2E4\r\n \r\n"
      "  1.       0s    -0.09 ( 2)  ... E7E5 D2D4  \r\n");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace qv
