// The go command's words, the depth limit and the time of a move.
#include "uci/uci_go.h"

#include <gtest/gtest.h>

#include "search/search_tables.h"
#include "uci/uci_time_budget.h"
#include "uci/uci_tokens.h"

namespace qv::uci {
namespace {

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
  EXPECT_FALSE(clock.depth || clock.moveTime || clock.infinite);

  const GoParameters mixed = read("depth 6 movetime 250 infinite");
  EXPECT_EQ(mixed.depth, 6);
  EXPECT_EQ(mixed.moveTime, 250);
  EXPECT_TRUE(mixed.infinite);

  struct Case {
    std::string_view text;
    std::size_t messages;
  };
  const Case cases[] = {
      {"", 0},
      {"depth", 1},                                // no value
      {"depth x movetime 100", 2},                 // 'x' is then an unknown word too
      {"wtime -300", 0},                           // a flagged clock is still a number
      {"ponder wtime 100", 1},                     // not offered
      {"nodes 5000 mate 3", 2},                    // not supported, with their values
      {"searchmoves e2e4 d2d4 depth 3", 1},        // the moves are taken with it
      {"frobnicate 12", 2},                        // unknown, and so is 12
      {"movetime 99999999999999999999999999", 2},  // beyond any number
  };
  for (const Case& c : cases) {
    std::vector<std::string> messages;
    read(c.text, &messages);
    EXPECT_EQ(messages.size(), c.messages) << c.text;
  }
  std::vector<std::string> messages;
  EXPECT_EQ(read("searchmoves e2e4 d2d4 depth 3", &messages).depth, 3);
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
  };
  for (const Case& c : cases) {
    std::vector<std::string> messages;
    const SearchPlan plan = planSearch(read(c.text), kWhite, messages);
    EXPECT_EQ(plan.limits.maxDepth, c.maxDepth) << c.text;
    EXPECT_EQ(plan.infinite, c.infinite) << c.text;
    EXPECT_EQ(plan.useTimeAccount, c.account) << c.text;
    EXPECT_EQ(messages.size(), c.messages) << c.text;
  }
  // go infinite searches until stop, whatever the clock says.
  std::vector<std::string> messages;
  const SearchPlan plan = planSearch(read("infinite wtime 100 movetime 50"), kWhite, messages);
  EXPECT_EQ(plan.limits.timeBudget, 0.0);
  EXPECT_EQ(plan.limits.hardTimeLimit, 0.0);
}

TEST(MoveTime, TheBudgetAndTheHardLimit) {
  struct Case {
    std::string_view text;
    int side;
    double budget;
    double hard;
  };
  const Case cases[] = {
      // movetime: less 10%, at most 50 ms.
      {"movetime 1000", kWhite, 0.95, 0.95},
      {"movetime 100", kWhite, 0.09, 0.09},
      {"movetime 0", kWhite, kLeastMoveTime, kLeastMoveTime},
      // Sudden death: a thirtieth, at most half of what is left.
      {"wtime 60000 btime 30000", kWhite, 2.0, 30.0},
      {"wtime 60000 btime 30000", kBlack, 1.0, 15.0},
      // Most of the increment on top.
      {"wtime 60000 btime 60000 winc 2000 binc 4000", kBlack, 5.0, 30.0},
      // movestogo shares the time among the moves to the control; the last
      // move before it may use all but the margin (5%, 50 ms to 1 s).
      {"wtime 60000 btime 60000 movestogo 20", kWhite, 3.0, 30.0},
      {"wtime 10000 btime 10000 movestogo 1", kWhite, 9.5, 9.5},
      {"wtime 40000 btime 10000 movestogo 1 winc 5000", kWhite, 39.0, 39.0},
      // A big increment with little time left: never more than half of it.
      {"wtime 2000 btime 2000 winc 10000", kWhite, 1.0, 1.0},
      // Almost nothing left, or a flagged clock: the least there is.
      {"wtime 40 btime 40 movestogo 1", kWhite, kLeastMoveTime, kLeastMoveTime},
      {"wtime -500 btime 1000", kWhite, kLeastMoveTime, kLeastMoveTime},
      // movetime within a clock: the clock's hard limit holds when smaller.
      {"movetime 5000 wtime 4000 btime 4000", kWhite, 2.0, 2.0},
      {"movetime 500 wtime 4000 btime 4000", kWhite, 0.45, 0.45},
      // No limit.
      {"depth 5", kWhite, 0.0, 0.0},
      {"wtime 1000", kBlack, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    const MoveTimeLimits limits = moveTimeLimits(read(c.text), c.side);
    EXPECT_NEAR(limits.timeBudget, c.budget, 1e-9) << c.text;
    EXPECT_NEAR(limits.hardTimeLimit, c.hard, 1e-9) << c.text;
    EXPECT_LE(limits.timeBudget, limits.hardTimeLimit) << c.text;
  }
}

}  // namespace
}  // namespace qv::uci
