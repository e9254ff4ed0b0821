// The go command's words, the depth limit and the time of a move.
#include "uci/uci_go.h"

#include <gtest/gtest.h>

#include "search/search_tables.h"
#include "uci/uci_position.h"
#include "uci/uci_time_budget.h"
#include "uci/uci_tokens.h"

namespace qv::uci {
namespace {

SearchRoot startRoot() {
  const UciPosition start = startPosition();
  return SearchRoot(start.position, start.sideToMove);
}

GoParameters read(std::string_view text, std::vector<std::string>* messages = nullptr) {
  std::vector<std::string> ignored;
  const auto words = splitWords(text);
  return readGoCommand(words, messages ? *messages : ignored);
}

TEST(GoCommand, ReadsEveryFormAndLeavesOutWhatItCannotUse) {
  const GoParameters clock = read("wtime 60000 btime 59000 winc 1000 binc 900 movestogo 12");
  EXPECT_EQ(clock.whiteTime, 60000);
  EXPECT_EQ(clock.blackTime, 59000);
  EXPECT_EQ(clock.whiteIncrement, 1000);
  EXPECT_EQ(clock.blackIncrement, 900);
  EXPECT_EQ(clock.movesToGo, 12);
  EXPECT_FALSE(clock.depth || clock.moveTime || clock.infinite || clock.ponder);

  const GoParameters mixed = read("depth 6 movetime 250 infinite");
  EXPECT_EQ(mixed.depth, 6);
  EXPECT_EQ(mixed.moveTime, 250);
  EXPECT_TRUE(mixed.infinite);

  const GoParameters analysis = read("searchmoves e2e4 d2d4 zz nodes 5000 mate 3 ponder");
  EXPECT_EQ(analysis.searchMoves, (std::vector<std::string>{"e2e4", "d2d4", "zz"}));
  EXPECT_EQ(analysis.nodes, 5000);
  EXPECT_EQ(analysis.mate, 3);
  EXPECT_TRUE(analysis.ponder);

  struct Case {
    std::string_view text;
    std::size_t messages;
  };
  const Case cases[] = {
      {"", 0},
      {"depth", 1},                 // no value
      {"depth x movetime 100", 2},  // 'x' is then an unknown word too
      {"wtime -300", 0},            // a flagged clock is still a number
      {"ponder wtime 100", 0},
      {"nodes 5000 mate 3", 0},
      {"nodes mate", 2},                           // neither has its number
      {"searchmoves e2e4 d2d4 depth 3", 0},        // the moves are taken with it
      {"frobnicate 12", 2},                        // unknown, and so is 12
      {"movetime 99999999999999999999999999", 2},  // beyond any number
  };
  for (const Case& c : cases) {
    std::vector<std::string> messages;
    read(c.text, &messages);
    EXPECT_EQ(messages.size(), c.messages) << c.text;
  }
  EXPECT_EQ(read("searchmoves e2e4 d2d4 depth 3").depth, 3);
  EXPECT_EQ(read("wtime -300").whiteTime, -300);
}

TEST(GoCommand, TheDepthLimitAndWhatDecidesTheTime) {
  struct Case {
    std::string_view text;
    int maxDepth;
    bool infinite;
    bool account;
    std::size_t messages;
  };
  const Case cases[] = {
      {"", 10, false, true, 0},  // nothing given: the game's own depth and hourly account
      {"depth 4", 4, false, false, 0},
      {"depth 0", 1, false, false, 1},
      {"depth 99", kMaxSearchDepth, false, false, 1},
      {"infinite", kMaxSearchDepth, true, false, 0},
      {"infinite depth 3", 3, true, false, 0},
      {"movetime 500", 10, false, false, 0},
      {"wtime 1000 btime 1000", 10, false, false, 0},
      {"btime 1000", 10, false, true, 0},  // white to move, and no clock of white's
      {"nodes 800", kMaxSearchDepth, false, false, 0},
      {"nodes 800 depth 3", 3, false, false, 0},
      {"mate 2", 3, false, false, 0},  // a mate in 2 is found by depth 3
      {"mate 40", kMaxSearchDepth, false, false, 0},
      {"mate 4611686018427387904", kMaxSearchDepth, false, false, 0},  // 2N - 1 overflows
      {"mate 9223372036854775807", kMaxSearchDepth, false, false, 0},
      {"mate 0", 10, false, true, 1},
      {"nodes -5", 10, false, true, 1},
      {"ponder", 10, false, true, 0},
  };
  for (const Case& c : cases) {
    std::vector<std::string> messages;
    const SearchPlan plan = planSearch(read(c.text), startRoot(), UciOptions{}, messages);
    EXPECT_EQ(plan.limits.maxDepth, c.maxDepth) << c.text;
    EXPECT_EQ(plan.infinite, c.infinite) << c.text;
    EXPECT_EQ(plan.useTimeAccount, c.account) << c.text;
    EXPECT_EQ(messages.size(), c.messages) << c.text;
  }
  // go infinite searches until stop, whatever the clock says.
  std::vector<std::string> messages;
  const SearchPlan plan =
      planSearch(read("infinite wtime 100 movetime 50"), startRoot(), UciOptions{}, messages);
  EXPECT_EQ(plan.limits.timeBudget, 0.0);
  EXPECT_EQ(plan.limits.hardTimeLimit, 0.0);
}

TEST(GoCommand, TheLimitsOfNodesMateSearchmovesPonderAndLines) {
  UciOptions options;
  options.multiPv = 3;
  std::vector<std::string> messages;
  const SearchPlan plan =
      planSearch(read("nodes 5000 mate 2 searchmoves g1f3 e2e4 e2e5 g1f3 movetime 800"),
                 startRoot(), options, messages);
  EXPECT_EQ(plan.limits.nodeLimit, 5000u);
  EXPECT_EQ(plan.limits.mateLimit, 2);
  // Legal moves only, each once, in the order sent.
  EXPECT_EQ(plan.limits.rootMoves, (std::vector<Move>{Move{7, 8, 6, 6, 0}, Move{5, 7, 5, 5, 0}}));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find("'e2e5'"), std::string::npos) << messages[0];
  EXPECT_EQ(plan.lines, 3);
  EXPECT_GT(plan.limits.timeBudget, 0.0);

  // No legal move left: every move is searched.
  messages.clear();
  EXPECT_TRUE(planSearch(read("searchmoves e2e5 a1a1"), startRoot(), options, messages)
                  .limits.rootMoves.empty());
  EXPECT_EQ(messages.size(), 3u);

  // On a game clock the engine plays as with one line.
  messages.clear();
  EXPECT_EQ(planSearch(read("wtime 9000 btime 9000"), startRoot(), options, messages).lines, 1);
  EXPECT_EQ(planSearch(read("btime 9000"), startRoot(), options, messages).lines, 3);

  // go ponder keeps the clock's limits for after the ponderhit.
  const SearchPlan ponder =
      planSearch(read("ponder wtime 60000 btime 60000"), startRoot(), options, messages);
  EXPECT_TRUE(ponder.ponder);
  EXPECT_FALSE(ponder.useTimeAccount);
  EXPECT_NEAR(ponder.limits.timeBudget, 1.5 - 0.01 / 40, 1e-9);
  EXPECT_FALSE(planSearch(read("ponder infinite"), startRoot(), options, messages).ponder);
}

TEST(MoveTime, TheBudgetAndTheHardLimit) {
  struct Case {
    std::string_view text;
    int side;
    double overhead;
    double budget;
    double hard;
  };
  const Case cases[] = {
      // movetime: less 10%, at most 50 ms, after the overhead.
      {"movetime 1000", kWhite, 0.0, 0.95, 0.95},
      {"movetime 100", kWhite, 0.0, 0.09, 0.09},
      {"movetime 1000", kWhite, 0.1, 0.85, 0.85},
      {"movetime 0", kWhite, 0.0, kLeastMoveTime, kLeastMoveTime},
      {"movetime 5", kWhite, 0.01, kLeastMoveTime, kLeastMoveTime},
      // Sudden death: a fortieth, and no move above a tenth of what is left.
      {"wtime 60000 btime 30000", kWhite, 0.0, 1.5, 6.0},
      {"wtime 60000 btime 30000", kBlack, 0.0, 0.75, 3.0},
      {"wtime 60500 btime 30000", kWhite, 0.5, 1.5, 6.0},
      // Most of the increment on top.
      {"wtime 60000 btime 60000 winc 2000 binc 4000", kBlack, 0.0, 4.5, 6.0},
      // A budget above a tenth is the hard limit itself.
      {"wtime 10000 btime 10000 winc 2000", kWhite, 0.0, 1.75, 1.75},
      // movestogo shares the time among the moves to the control; the last
      // move before it may use all but the margin (5%, 50 ms to 1 s).
      {"wtime 60000 btime 60000 movestogo 20", kWhite, 0.0, 3.0, 6.0},
      {"wtime 60000 btime 60000 movestogo 4", kWhite, 0.0, 15.0, 15.0},
      {"wtime 10000 btime 10000 movestogo 1", kWhite, 0.0, 9.5, 9.5},
      {"wtime 40000 btime 10000 movestogo 1 winc 5000", kWhite, 0.0, 39.0, 39.0},
      // A big increment with little time left: never more than half of it.
      {"wtime 2000 btime 2000 winc 10000", kWhite, 0.0, 1.0, 1.0},
      // Almost nothing left, or a flagged clock: the least there is.
      {"wtime 40 btime 40 movestogo 1", kWhite, 0.0, kLeastMoveTime, kLeastMoveTime},
      {"wtime -500 btime 1000", kWhite, 0.0, kLeastMoveTime, kLeastMoveTime},
      {"wtime 8 btime 1000", kWhite, 0.01, kLeastMoveTime, kLeastMoveTime},
      // movetime within a clock: the clock's hard limit holds when smaller.
      {"movetime 5000 wtime 4000 btime 4000", kWhite, 0.0, 0.4, 0.4},
      {"movetime 300 wtime 4000 btime 4000", kWhite, 0.0, 0.27, 0.27},
      // No limit.
      {"depth 5", kWhite, 0.0, 0.0, 0.0},
      {"wtime 1000", kBlack, 0.0, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    const MoveTimeLimits limits = moveTimeLimits(read(c.text), c.side, c.overhead);
    EXPECT_NEAR(limits.timeBudget, c.budget, 1e-9) << c.text;
    EXPECT_NEAR(limits.hardTimeLimit, c.hard, 1e-9) << c.text;
    EXPECT_LE(limits.timeBudget, limits.hardTimeLimit) << c.text;
  }
}

}  // namespace
}  // namespace qv::uci
