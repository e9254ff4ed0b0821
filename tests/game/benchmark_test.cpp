// TEST: the engine's move in the benchmark position, its figures in the
// panel, and the game that goes on from there.
#include <gtest/gtest.h>

#include "board/position_key.h"
#include "game/benchmark.h"
#include "game_fixture.h"
#include "support/board_fixtures.h"

namespace qv::test {
namespace {

TEST(Benchmark, ThePositionOfTheTable) {
  Board board;
  setSquaresFromKey(kBenchmarkPositionKey, board);
  EXPECT_EQ(placementOf(board), "1k4b1/pp4pp/2r5/4p3/3p2PP/qPpP1P2/P1P1NQ2/KR6");
}

TEST(Benchmark, TheFiguresAgainstTheReferenceSpeed) {
  const BenchmarkFigures reference = benchmarkFigures(6172, 2.0);
  EXPECT_EQ(reference.nodesPerSecond, 3086);
  EXPECT_EQ(reference.benchmarkRating, 100);
  const BenchmarkFigures odd = benchmarkFigures(1000, 3.0);
  EXPECT_EQ(odd.nodesPerSecond, 333);
  EXPECT_EQ(odd.benchmarkRating, 10);  // 33300 / 3086 = 10.79
  // Nothing timed (an instant answer, or a clock that went back): no speed.
  for (const double seconds : {0.0, -3.5}) {
    const BenchmarkFigures untimed = benchmarkFigures(500, seconds);
    EXPECT_EQ(untimed.nodesPerSecond, 0);
    EXPECT_EQ(untimed.benchmarkRating, 0);
    EXPECT_EQ(untimed.nodeCount, 500u);
  }
}

TEST_F(GameTest, TestShowsItsFiguresAndWaitsForAKey) {
  // Every read of the clock moves it on by a tenth of a second.
  platform_.clock().setStepPerRead(0.1);
  play("TEST\r");
  EXPECT_TRUE(keysUsedUp_);  // waiting at PRESS ANY KEY
  EXPECT_EQ(text(7, 55, 8), " TIME = ");
  EXPECT_EQ(colourAt(7, 55), 11);
  EXPECT_EQ(text(9, 56, 4), "NPS=");
  EXPECT_EQ(colourAt(9, 56), 12);
  EXPECT_EQ(text(11, 56, 11), "BENCH MARK=");
  EXPECT_EQ(colourAt(11, 56), 13);
  EXPECT_EQ(text(13, 56, 6), "NODES=");
  EXPECT_EQ(colourAt(13, 56), 9);
  EXPECT_EQ(text(18, 56, 13), "PRESS ANY KEY");
  EXPECT_EQ(colourAt(18, 56), 10);
  EXPECT_EQ(tonesWithoutPrompts(), (std::vector<ToneRecord>{{1400, 2, false}}));

  // The figures agree with each other.
  const double seconds = std::stod(text(7, 63, 6));
  const double nps = std::stod(text(9, 60, 12));
  const double nodes = std::stod(text(13, 62, 12));
  EXPECT_GT(seconds, 0);
  EXPECT_GT(nodes, 0);
  EXPECT_NEAR(nps, nodes / seconds, nodes / seconds * 0.01 + 1);
  const std::string rating =
      "BENCH MARK= " + std::to_string(static_cast<long>(nps * 100 / 3086)) + " %";
  EXPECT_EQ(text(11, 56, static_cast<int>(rating.size())), rating);
}

TEST_F(GameTest, AnUntimedBenchmarkShowsNoSpeed) {
  play("TEST\r");
  EXPECT_EQ(text(7, 55, 14), " TIME =   0.00");
  EXPECT_EQ(text(9, 56, 7), "NPS= 0 ");
  EXPECT_EQ(text(11, 56, 15), "BENCH MARK= 0 %");
}

TEST_F(GameTest, AfterTestTheUserPlaysWhiteInThePositionAfterBlacksMove) {
  play("TEST\rX");
  EXPECT_EQ(text(18, 56, 13), std::string(13, ' '));
  EXPECT_EQ(text(23, 55, 17), "YOUR MOVE:[_    ]");
  EXPECT_EQ(game().control().userSide, kWhite);
  EXPECT_EQ(game().control().time.timePerMove, 10);  // as before the benchmark
  EXPECT_EQ(game().control().time.engineMoveCount, 1);
  ASSERT_EQ(game().history().historyCount(), 1);
  const Move& reply = game().history().moveHistory[0];
  Board expected;
  setSquaresFromKey(kBenchmarkPositionKey, expected);
  EXPECT_LT(expected(reply.fromX, reply.fromY), 0);  // a black piece moved
  // The log has the engine's move under the current move number.
  const std::vector<std::string> entries = logEntries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[1].substr(0, 9), "  0.  ...");
}

TEST_F(GameTest, AfterTheBenchmarkTheUserMovesInThePositionItLeft) {
  // Searched in full, the engine finds the mate in two that starts with a
  // queen sacrifice on a2. The prompt follows at once: the user's list is
  // made for the new position (only Kxa2 answers the check), and no game-end
  // message is shown for it.
  platform_.stopEverySearch = false;
  play("TEST\rX");
  EXPECT_EQ(game().history().moveHistory.at(0), (Move{1, 6, 1, 7, 0}));
  EXPECT_EQ(text(7, 58, 6), "      ");
  EXPECT_EQ(tonesWithoutPrompts(), (std::vector<ToneRecord>{{1400, 2, false}}));
  EXPECT_EQ(text(23, 55, 17), "YOUR MOVE:[_    ]");
  EXPECT_EQ(game().whiteMoves().count, 1);
}

TEST_F(GameTest, BackAfterTestReturnsToTheBenchmarkPosition) {
  play("E2E4\rTEST\rXBACK\r");
  Board expected = startBoard();
  setSquaresFromKey(kBenchmarkPositionKey, expected);
  EXPECT_EQ(placementOf(savedBoard()), placementOf(expected));
  EXPECT_EQ(game().history().historyCount(), 0);
  EXPECT_EQ(game().control().userSide, kBlack);
  play("E2E4\rTEST\rXBACK\rBACK\r");
  EXPECT_EQ(tonesWithoutPrompts().back(), (ToneRecord{kBeepFrequency, kBeepTicks, true}));
}

}  // namespace
}  // namespace qv::test
