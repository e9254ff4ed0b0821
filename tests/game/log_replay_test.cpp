// The reader of CHESS.LOG that the soak and the file tests rely on: it must
// take every log the game writes and refuse one cut short or out of step.
#include "support/log_replay.h"

#include <gtest/gtest.h>

#include "game/game_log.h"

namespace qv::test {
namespace {

std::string join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// A game's log as the game writes it: 1. E2E4 E7E5 (book), 2. SWAP and the
// engine's white move with its progress lines, at move number 1000.
std::string gameLog() {
  std::vector<std::string> lines = logHeaderLines("01-02-2000", "12:00:00");
  for (const auto& entry :
       {logMoveEntryLines(1, false, "E2E4", false), logMoveEntryLines(1, true, "E7E5", true),
        logMoveEntryLines(2, true, "", false)}) {
    lines.insert(lines.end(), entry.begin(), entry.end());
  }
  lines.push_back(logProgressLine(2, 3, -35, 2, false, {"G1F3", "B8C6"}));
  lines.push_back(logProgressLine(2, 123456, 19000, 11, false, {"G1F3", "", "F1C4"}));
  const auto last = logMoveEntryLines(1000, false, "G1F3", false);
  lines.insert(lines.end(), last.begin(), last.end());
  return join(lines);
}

TEST(LogReplay, AGamesLogIsReadAndReplayed) {
  const LogContents log = readLog(gameLog());
  ASSERT_EQ(log.problem, "");
  EXPECT_TRUE(log.header);
  ASSERT_EQ(log.entries.size(), 4u);
  EXPECT_EQ(log.progressLines, 2);
  EXPECT_TRUE(log.entries[1].black && log.entries[1].fromBook);
  EXPECT_EQ(log.entries[2].move, "");
  EXPECT_EQ(log.entries[3].moveNumber, 1000);
  const LogReplay replay = replayLog(log.entries, startBoard(), kWhite);
  EXPECT_EQ(replay.problem, "");
  EXPECT_EQ(replay.moves, 3);
  ASSERT_EQ(replay.ends.size(), 1u);
  EXPECT_EQ(replay.ends[0](6, 6), kKnight);
  EXPECT_FALSE(readLog("").header);  // a log stopped before its header
}

TEST(LogReplay, ALogCutShortOrOutOfStepIsRefused) {
  const std::string whole = gameLog();
  for (const std::size_t cut :
       {whole.size() - 1, whole.size() - 4, whole.size() - 12, whole.find(" (BOOK)") + 3}) {
    SCOPED_TRACE(cut);
    EXPECT_NE(readLog(whole.substr(0, cut)).problem, "");
  }
  const std::vector<std::string> header = logHeaderLines("01-02-2000", "12:00:00");
  std::vector<std::string> lines = header;
  lines.insert(lines.end(), {" ", "  1. E2E5", " "});
  EXPECT_NE(replayLog(readLog(join(lines)).entries, startBoard(), kWhite).problem, "");
  lines = header;
  lines.insert(lines.end(), {" ", "  1.  ... E2E4", " "});  // white's move marked black's
  EXPECT_NE(replayLog(readLog(join(lines)).entries, startBoard(), kWhite).problem, "");
  lines = header;
  lines.insert(lines.end(), {" ", "  2. E2E4", " ", " ", "  1.  ... E7E5", " "});
  EXPECT_NE(readLog(join(lines)).problem, "");  // the move number goes down
}

TEST(LogReplay, APromotionIsFollowedForEveryPiece) {
  Board board;
  board(1, 2) = kPawn;   // a7
  board(8, 8) = kKing;   // h1
  board(8, 1) = -kKing;  // h8
  std::vector<std::string> lines = logHeaderLines("01-02-2000", "12:00:00");
  lines.insert(lines.end(), {" ", "  1. A7A8", " "});
  const LogReplay replay = replayLog(readLog(join(lines)).entries, board, kWhite);
  EXPECT_EQ(replay.problem, "");
  EXPECT_EQ(replay.ends.size(), 4u);
}

}  // namespace
}  // namespace qv::test
