// The time account of the game, the per-move budget, and the stop rules of
// the search with a test clock.
#include "search/time_control.h"

#include <gtest/gtest.h>

#include <memory>

#include "board/fen.h"
#include "board/notation.h"
#include "search/engine.h"
#include "search/reference_engine.h"
#include "search/search_fixtures.h"

namespace qv {
namespace {

TEST(MoveBudget, SharesWhatIsLeftOfTheHour) {
  struct Case {
    std::int16_t timePerMove;
    std::int16_t movesPerHour;
    float used;
    std::int16_t moves;
    std::int16_t expected;
  };
  const Case cases[] = {
      {10, 360, 0.0f, 0, 10},       // the first move of a game: 3600 / 360
      {10, 360, 1800.0f, 300, 30},  // 1800 s for 60 moves
      {10, 40, 3595.0f, 38, 2},     // 2.5 rounds to the even 2
      {10, 40, 3593.0f, 38, 4},     // 3.5 rounds to 4
      {7, 40, 100.0f, 40, 7},       // the hour's moves used up exactly: kept
      {7, 40, 3000.0f, 41, 600},    // more moves than budgeted: all that is left
      {0, 360, 100.0f, 3, 0},       // TIME 0: no limit, left alone
      {-2, 360, 100.0f, 3, -2},     // a negative budget stays
      {10, 360, 3599.8f, 10, 0},    // less than half a second per move left: 0
  };
  for (const Case& c : cases) {
    TimeAccount account{c.timePerMove, c.movesPerHour, c.used, c.moves};
    computeMoveBudget(account);
    EXPECT_EQ(account.timePerMove, c.expected) << c.used << " " << c.moves;
  }
}

TEST(MoveBudget, SearchedMovesWrapTheHourBookMovesDoNot) {
  TimeAccount account{10, 360, 3590.0f, 200};
  chargeBookMove(account, 15.0);
  EXPECT_FLOAT_EQ(account.engineTimeUsed, 3605.0f);
  EXPECT_EQ(account.engineMoveCount, 201);
  chargeSearchedMove(account, 5.0);
  EXPECT_FLOAT_EQ(account.engineTimeUsed, 10.0f);
  EXPECT_EQ(account.engineMoveCount, 0);
  chargeSearchedMove(account, 4.5);
  EXPECT_FLOAT_EQ(account.engineTimeUsed, 14.5f);
  EXPECT_EQ(account.engineMoveCount, 1);
}

// The first elapsed time at which the rule stops, for a score drop seen from
// the moment the budget is exceeded.
double stopsAt(double budget, int drop, double stepSize = 0.25) {
  TimeRuleState rule;
  rule.lastIterationScore = 0;
  for (double elapsed = budget + stepSize; elapsed < 10000.0; elapsed += stepSize) {
    if (timeRuleStops(rule, elapsed, budget, 3, -drop)) return elapsed;
  }
  return -1.0;
}

TEST(TimeRule, ExtensionsForADroppingScore) {
  EXPECT_EQ(stopsAt(10, 0), 10.25);     // no drop: stop once over budget
  EXPECT_EQ(stopsAt(10, 19), 10.25);    // a drop of 1..19 grants nothing
  EXPECT_EQ(stopsAt(10, 30), 15.25);    // 20..50: half the budget (1.5x)
  EXPECT_EQ(stopsAt(10, 60), 30.25);    // 51..80: twice the budget (3x)
  EXPECT_EQ(stopsAt(10, 100), 110.25);  // more than 80: ten times (11x)
  EXPECT_EQ(stopsAt(5, 30), 7.25);      // half of 5 rounds to the even 2
  EXPECT_EQ(stopsAt(7, 30), 11.25);     // half of 7 rounds to 4
  EXPECT_EQ(stopsAt(0.5, 30), 1.0);     // a fractional budget gets its exact half
}

TEST(TimeRule, NeverAtDepthOneOrWithoutABudgetAndGrantedOnlyOnce) {
  TimeRuleState rule;
  EXPECT_FALSE(timeRuleStops(rule, 1e6, 10, 1, -100));
  EXPECT_FALSE(timeRuleStops(rule, 1e6, 0, 5, 0));
  EXPECT_FALSE(timeRuleStops(rule, 9.5, 10, 5, 0));
  // A negative budget is always exceeded; with no drop the search stops.
  EXPECT_TRUE(timeRuleStops(rule, 0.0, -1, 2, 0));
  // Granted once (half of 10), not raised by a larger drop later.
  EXPECT_FALSE(timeRuleStops(rule, 11, 10, 3, -30));
  EXPECT_EQ(rule.timeExtension, 5.0);
  EXPECT_EQ(rule.scoreChange, -30);
  EXPECT_TRUE(timeRuleStops(rule, 16, 10, 3, -200));
  EXPECT_EQ(rule.timeExtension, 5.0);
}

TEST(TimeRule, LargeBudgetsAreComputedWide) {
  // 5000 s with a drop of 100: ten times the budget, 50000 s more, which no
  // 16-bit sum could hold.
  TimeRuleState rule;
  EXPECT_FALSE(timeRuleStops(rule, 40000, 5000, 3, -100));
  EXPECT_EQ(rule.timeExtension, 50000.0);
  EXPECT_FALSE(timeRuleStops(rule, 55000, 5000, 3, -100));
  EXPECT_TRUE(timeRuleStops(rule, 55000.5, 5000, 3, -100));
}

template <typename E>
class StopRules : public ::testing::Test {
 protected:
  SearchResult think(const SearchRequest& request, test::ScriptedHost& host) {
    return engine->think(request, host, observer);
  }
  std::unique_ptr<E> engine = std::make_unique<E>();
  test::RecordingObserver observer;
};

using Engines = ::testing::Types<Engine, reference::Engine>;
TYPED_TEST_SUITE(StopRules, Engines);

TYPED_TEST(StopRules, DepthOneAlwaysCompletesHoweverLongItTakes) {
  // Every clock reading is 1000 s later; the budget is 1 s.
  test::ScriptedHost host(1000.0);
  const SearchResult result = this->think(test::requestFor(kStartFen, 10, 1.0), host);
  EXPECT_EQ(uciMoveText(*result.move), "d2d4");
  EXPECT_EQ(result.searchDepth, 2);
  EXPECT_EQ(this->observer.eventsOf("done").size(), 1u);
  // The budget already spent when depth 1 ends stops the search before the
  // first sweep of depth 2: the score has not changed, no extension.
  EXPECT_EQ(this->observer.eventsOf("progress").size(), 0u);
  EXPECT_EQ(this->engine->state().timeRule.scoreChange, 0);
}

TYPED_TEST(StopRules, ASpaceWaitingAtTheStartStopsOnlyAfterDepthOne) {
  test::ScriptedHost host(0.0, {1});
  const SearchResult result = this->think(test::requestFor(kStartFen, 10), host);
  ASSERT_TRUE(result.move.has_value());
  EXPECT_EQ(uciMoveText(*result.move), "d2d4");  // the best depth-1 move
  EXPECT_EQ(result.searchDepth, 2);
  EXPECT_EQ(result.nodeCount, 40u);
  EXPECT_EQ(host.keyPolls, 2);
}

TYPED_TEST(StopRules, ASpaceDuringALaterDepthStopsAtTheNextSweep) {
  test::ScriptedHost host(0.0, {5});
  const SearchResult result = this->think(test::requestFor(kStartFen, 10), host);
  EXPECT_EQ(host.keyPolls, 5);
  EXPECT_EQ(result.searchDepth, 2);
  // Three root moves of depth 2 were finished: entry 1 is the best so far.
  EXPECT_EQ(this->observer.eventsOf("progress").size(), 3u);
  EXPECT_TRUE(result.move.has_value());
}

TYPED_TEST(StopRules, WithoutLimitsTheDepthLimitEndsTheSearch) {
  test::ScriptedHost host(1.0);
  const SearchResult result = this->think(test::requestFor(kStartFen, 3), host);
  EXPECT_EQ(result.searchDepth, 4);
  EXPECT_EQ(this->observer.eventsOf("done").size(), 3u);
  // The depth line is shown for the depth past the limit too.
  EXPECT_EQ(this->observer.eventsOf("depth").back().rfind("depth 4 of 20", 0), 0u);
}

TYPED_TEST(StopRules, OneLegalMoveSearchesDepthOneOnly) {
  test::ScriptedHost host;
  const SearchResult result =
      this->think(test::requestFor("R6k/8/6P1/8/8/8/8/6K1 b - - 0 1", 10), host);
  EXPECT_EQ(uciMoveText(*result.move), "h8g7");
  EXPECT_EQ(result.searchDepth, 2);
  EXPECT_EQ(this->observer.eventsOf("depth"), std::vector<std::string>{"depth 2 of 1 first h8g7"});
}

// The hard limit of a protocol's game clock; the game never sets one.
TEST(HardTimeLimit, CapsTheExtensionTheTimeRuleGrants) {
  // Kiwipete with a 400 s budget and a clock 1 s later at every reading: the
  // root score drops by more than 80 during depth 4, so the time rule grants
  // ten times the budget and runs to 4400 s.
  constexpr std::string_view kKiwipete =
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
  auto uncapped = std::make_unique<Engine>();
  test::ScriptedHost uncappedHost(1.0);
  test::RecordingObserver observer;
  const SearchResult unlimited =
      uncapped->think(test::requestFor(kKiwipete, 10, 400), uncappedHost, observer);
  ASSERT_EQ(uncapped->state().timeRule.timeExtension, 4000.0);
  ASSERT_GT(uncappedHost.clockReads, 4400);

  auto capped = std::make_unique<Engine>();
  test::ScriptedHost host(1.0);
  SearchRequest request = test::requestFor(kKiwipete, 10, 400);
  request.limits.hardTimeLimit = 1000;
  const SearchResult result = capped->think(request, host, observer);
  EXPECT_EQ(capped->state().timeRule.timeExtension, 4000.0);
  // Stopped by the first stop test that read more than 1000 s (the best-line
  // display reads the clock too, once at most in between).
  EXPECT_GE(host.clockReads, 1002);
  EXPECT_LE(host.clockReads, 1003);
  EXPECT_LT(result.nodeCount, unlimited.nodeCount);
  EXPECT_TRUE(result.move.has_value());
}

TEST(HardTimeLimit, AloneItStopsFromDepthTwoOnButNeverDuringDepthOne) {
  test::RecordingObserver observer;
  {
    // Already past the limit when depth 1 ends: depth 1 is played.
    auto engine = std::make_unique<Engine>();
    test::ScriptedHost host(1000.0);
    SearchRequest request = test::requestFor(kStartFen, 10);
    request.limits.hardTimeLimit = 1;
    const SearchResult result = engine->think(request, host, observer);
    EXPECT_EQ(uciMoveText(*result.move), "d2d4");
    EXPECT_EQ(result.searchDepth, 2);
    EXPECT_EQ(result.nodeCount, 40u);
  }
  {
    // No time budget: the limit alone ends a search that would go to depth 10.
    auto engine = std::make_unique<Engine>();
    test::ScriptedHost host(1.0);
    SearchRequest request = test::requestFor(kStartFen, 10);
    request.limits.hardTimeLimit = 300;
    const SearchResult result = engine->think(request, host, observer);
    EXPECT_LE(host.clockReads, 303);
    EXPECT_GE(host.clockReads, 302);
    EXPECT_LT(result.searchDepth, 10);
  }
}

}  // namespace
}  // namespace qv
