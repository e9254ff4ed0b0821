// The engine's turn as the game shows it: the thinking line, the depth and
// progress lines, the best line and mate, the outline of the target square,
// the time account, and the stop key.
#include <gtest/gtest.h>

#include <algorithm>

#include "board/notation.h"
#include "game/engine_display.h"
#include "game_fixture.h"
#include "page/page.h"

namespace qv::test {
namespace {

const Move kE2E4{5, 7, 5, 5, 0};
const Move kE7E5{5, 2, 5, 4, 0};
const Move kG1F3{7, 8, 6, 6, 0};

TEST(EngineDisplay, TheDepthAndProgressLinesOnRowSeven) {
  Page page;
  EngineDisplay display(page, nullptr, 1, kWhite);
  display.depthStarted(2, 20, kE7E5);
  EXPECT_EQ(page.rowText(7).substr(51, 27), "DEPTH= 2 1 OF  20 (E7E5)   ");
  EXPECT_EQ(page.cell(7, 52).color, 12);
  EXPECT_EQ(page.cell(7, 61).color, 10);
  display.depthStarted(10, 20, kE7E5);
  EXPECT_EQ(page.rowText(7).substr(51, 27), "DEPTH=10 1 OF  20 (E7E5)   ");
  display.rootMoveFinished(2, 20, kG1F3);
  EXPECT_EQ(page.rowText(7).substr(59, 17), " 2 OF 20 (G1F3)  ");
  EXPECT_EQ(thinkingLine(12), "   THINKING  ( 12 )");
}

TEST(EngineDisplay, TheBestLineScoreSecondsAndMoves) {
  Page page;
  MemoryFiles files;
  GameLog log(files);
  EngineDisplay display(page, &log, 12, kWhite);
  const Move line[] = {kE7E5, kG1F3, kE2E4};
  page.locate(11, 59);
  page.print("XXXXXXXXXXXXXXXXXXXXX");

  display.bestLineChanged({35, 1, 1, std::span<const Move>(line, 1), 0});
  EXPECT_EQ(page.rowText(9).substr(54, 19), "BEST:   0.35( 0 )  ");
  EXPECT_EQ(page.cell(9, 55).color, 15);
  EXPECT_EQ(page.rowText(11).substr(58, 22), "   E7E5   XXXXXXXXXXX ");
  EXPECT_EQ(page.cell(11, 62).color, 9);
  EXPECT_FALSE(files.find("CHESS.LOG"));  // depth 1 is not logged

  display.bestLineChanged({-120, 2, 3, std::span<const Move>(line, 3), 4});
  EXPECT_EQ(page.rowText(9).substr(54, 19), "BEST:  -1.20( 4 )  ");
  EXPECT_EQ(page.rowText(12).substr(61, 4), "G1F3");
  EXPECT_EQ(page.rowText(13).substr(61, 4), "E2E4");
  EXPECT_EQ(files.findText("CHESS.LOG").value_or(""),
            " 12.       4s    -1.20 ( 3)  ... E7E5 G1F3 E2E4  \r\n");

  display.bestLineChanged({19000, 2, 3, std::span<const Move>(line, 3), 5});
  EXPECT_EQ(page.rowText(9).substr(51, 25), "   MATE IN 2( 5 )        ");
}

TEST(EngineDisplay, TheEngineAsWhiteLogsNoBlackMarker) {
  Page page;
  MemoryFiles files;
  GameLog log(files);
  EngineDisplay display(page, &log, 3, kBlack);
  const Move line[] = {kE2E4, kE7E5};
  display.bestLineChanged({0, 1, 2, std::span<const Move>(line, 2), 0});
  EXPECT_EQ(files.findText("CHESS.LOG").value_or(""),
            "  3.       0s     0.00 ( 2) E2E4 E7E5  \r\n");
}

// "  1.       Ns     S.SS ( D)  ... " and moves of four characters, each
// followed by a blank, then a blank.
bool isProgressLine(const std::string& line) {
  if (line.size() < 33 || line.substr(0, 6) != "  1.  " || line.substr(12, 3) != "s  " ||
      line[19] != '.' || line.substr(22, 2) != " (" || line.substr(26, 7) != ")  ... ") {
    return false;
  }
  const std::string moves = line.substr(33);
  if (moves.size() % 5 != 1 || moves.back() != ' ') return false;
  for (std::size_t i = 0; i + 1 < moves.size(); i += 5) {
    const std::string move = moves.substr(i, 5);
    if (move[0] < 'A' || move[0] > 'H' || move[1] < '1' || move[1] > '8' || move[4] != ' ')
      return false;
  }
  return true;
}

class EngineTurnTest : public GameTest {};

TEST_F(EngineTurnTest, ASearchedMoveIsShownWhileThinkingAndOutlinedAfterwards) {
  std::string thinking;
  std::vector<std::string> rowSeven;
  platform_.whileSearching = [&] {
    thinking = text(23, 55, 25);
    rowSeven.push_back(text(7, 52, 8));
  };
  platform_.stopEverySearch = false;
  platform_.clock().setStepPerRead(0.05);
  play("TIME\r1\rE2E4\r");
  // Within the budget of 1 s the search got past depth 1 and logged it.
  const std::vector<std::string> entries = logEntries();
  int lines = 0;
  for (const std::string& e : entries) lines += isProgressLine(e);
  EXPECT_GT(lines, 0);
  EXPECT_EQ(thinking, "   THINKING  ( 1 )       ");
  EXPECT_NE(std::find(rowSeven.begin(), rowSeven.end(), "DEPTH= 2"), rowSeven.end());
  // Rows 5 to 7 are blanked after the move, the best line stays.
  for (int r = 5; r <= 7; ++r) EXPECT_EQ(text(r, 52, 25), std::string(25, ' ')) << r;
  EXPECT_EQ(text(9, 55, 5), "BEST:");
  EXPECT_NE(text(11, 62, 4), "    ");
  // The target square's outline in light red over its grid lines.
  const Move reply = game().history().moveHistory.at(1);
  const int c = reply.toX;
  const int r = reply.toY;
  EXPECT_EQ(platform_.page().pixel(45 * c - 33, 38 * r), 12);
  EXPECT_EQ(platform_.page().pixel(45 * c + 12, 38 * r), 12);
  EXPECT_EQ(platform_.page().pixel(45 * c - 10, 38 * r - 8), 12);
  // The hour's account is charged with the turn.
  EXPECT_EQ(game().control().time.engineMoveCount, 1);
  EXPECT_GT(game().control().time.engineTimeUsed, 0.0f);
  EXPECT_EQ(game().control().time.timePerMove, 1);
}

TEST_F(EngineTurnTest, AMateFoundDuringDepthTwoIsShownLoggedAndPlayed) {
  // The best depth-1 move is F2F4; depth 2 finds the mate of E5B8.
  files_->put("FEN.IN", "5k2/4bpp1/5r2/3RQ2p/8/6P1/2q2P1P/6KR w - - 1 32\n");
  platform_.stopEverySearch = false;
  play("FEN\rGO\r");
  ASSERT_EQ(game().history().historyCount(), 1);
  EXPECT_EQ(moveText(game().history().moveHistory.at(0)), "E5B8");
  EXPECT_EQ(text(9, 55, 9), "MATE IN 1");
  // The log's last line of the search is the mate's, and the move follows it.
  const std::vector<std::string> entries = logEntries();
  const auto mate =
      std::find(entries.begin(), entries.end(), "  1.       0s   190.00 ( 2) E5B8 C2C8  ");
  ASSERT_NE(mate, entries.end());
  EXPECT_EQ(std::find_if(mate + 1, entries.end(),
                         [](const std::string& e) { return e.find(" ( ") != e.npos; }),
            entries.end());
  EXPECT_NE(std::find(mate, entries.end(), "  1. E5B8"), entries.end());
}

// Depth 1 takes some 58 million evaluations here; the game's stop key and
// the window's close end it at the next poll of the search.
constexpr const char* kLongDepthOne =
    "r1b1kb1r/1n1q1n2/pppppppp/PPPPPPPP/8/8/8/R1BQKBNR w - - 0 1\n";

TEST_F(EngineTurnTest, TheSpaceBarEndsALongDepthOneWithTheFirstMove) {
  files_->put("FEN.IN", kLongDepthOne);
  play("FEN\rGO\r");  // a space waits at every stop test
  ASSERT_EQ(game().history().historyCount(), 1);
  EXPECT_EQ(moveText(game().history().moveHistory.at(0)), "A5B6");
}

TEST_F(EngineTurnTest, ClosingTheWindowEndsALongDepthOneAndTheProgram) {
  files_->put("FEN.IN", kLongDepthOne);
  platform_.stopEverySearch = false;
  // The first call is the stop test before the search's first sweep, the
  // second the first poll inside depth 1.
  platform_.closeAtKeepAlive = 2;
  play("FEN\rGO\r");
  EXPECT_TRUE(keysUsedUp_);  // ended by ProgramExit
  EXPECT_EQ(platform_.keepAliveCalls, 2);
  EXPECT_EQ(game().history().historyCount(), 0);  // nothing played
}

}  // namespace
}  // namespace qv::test
