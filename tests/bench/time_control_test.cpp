/*
 * Checks the reading and writing of time controls and the clock that runs on them. Texts are
 * parsed, described and written back in one canonical form, which must parse to the same value;
 * SideClock is then charged move by move.
 */
#include "match/time_control.h"

#include <gtest/gtest.h>

namespace qv::bench {
namespace {

TEST(TimeControl, ReadsTheFormsOfOtherMatchRunnersInSeconds) {
  struct Case {
    const char* text;
    // In order: whether the time is per move, that time, the moves in a period (0 for none), the
    // base time and the increment.
    TimeControl tc;
    const char* words;
    const char* canonical;
  };
  const Case cases[] = {
      {"60+0.5", {false, 0, 0, 60, 0.5}, "60 s + 0.5 s a move", "60+0.5"},
      {"10+0.1", {false, 0, 0, 10, 0.1}, "10 s + 0.1 s a move", "10+0.1"},
      {"40/60", {false, 0, 40, 60, 0}, "40 moves in 60 s", "40/60"},
      {"40/1:30+1", {false, 0, 40, 90, 1}, "40 moves in 90 s + 1 s a move", "40/90+1"},
      {"2:00", {false, 0, 0, 120, 0}, "120 s", "120"},
      {"0.5", {false, 0, 0, 0.5, 0}, "0.5 s", "0.5"},
      {"st=1", {true, 1, 0, 0, 0}, "1 s a move", "st=1"},
      {"movetime=0.25", {true, 0.25, 0, 0, 0}, "0.25 s a move", "st=0.25"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto tc = parseTimeControl(c.text);
    ASSERT_TRUE(tc);
    EXPECT_EQ(*tc, c.tc);
    EXPECT_EQ(describe(*tc), c.words);
    EXPECT_EQ(timeControlText(*tc), c.canonical);
    EXPECT_EQ(parseTimeControl(timeControlText(*tc)), tc);
  }
  // Among these, 1:60 has too many seconds after the colon, 1.5:00 has minutes that are not whole,
  // and 0/60 has a period without moves.
  for (const char* bad : {"", "0", "-5+1", "60+", "60+-1", "+1", "40/", "/60", "0/60", "x/60",
                          "60+0.5x", "1:60", "1.5:00", "st=0", "st=", "movetime=-1", "ten"}) {
    std::string why;
    EXPECT_FALSE(parseTimeControl(bad, &why)) << bad;
    EXPECT_FALSE(why.empty()) << bad;
  }
}

TEST(TimeControl, SecondsAreANumberFromZeroOn) {
  // Zero is fine as a number of seconds, though "0" is refused as a whole time control.
  EXPECT_EQ(parseSeconds("0"), 0.0);
  EXPECT_EQ(parseSeconds("1.5"), 1.5);
  for (const char* bad : {"", "-1", "+1", "1s", "x", "inf", "nan"})
    EXPECT_FALSE(parseSeconds(bad)) << bad;
}

TEST(SideClock, TakesEachMoveOffAddsTheIncrementAndRefillsEachPeriod) {
  SideClock clock(*parseTimeControl("2/10+1"));
  EXPECT_EQ(clock.left(), 10);
  EXPECT_EQ(clock.movesToGo(), 2);
  EXPECT_TRUE(clock.charge(4, 0));
  // 10 - 4 + 1 = 7.
  EXPECT_EQ(clock.left(), 7);
  EXPECT_EQ(clock.movesToGo(), 1);
  EXPECT_TRUE(clock.charge(7, 0));  // exactly the time left: 0, then the increment and a period
  EXPECT_EQ(clock.left(), 11);
  EXPECT_EQ(clock.movesToGo(), 2);
  // Past the clock within the grace: the clock stands at 0 before the increment.
  EXPECT_TRUE(clock.charge(11.5, 0.5));
  // No refill here: this was the first of the new period's two moves.
  EXPECT_EQ(clock.left(), 1);
  // 1 s left and 0.5 s of grace allow 1.5 s, so 1.6 loses.
  EXPECT_FALSE(clock.charge(1.6, 0.5));

  SideClock perMove(*parseTimeControl("st=1"));
  EXPECT_TRUE(perMove.charge(30, 0));  // no flag with a time per move
  EXPECT_EQ(perMove.left(), 1);
  EXPECT_EQ(perMove.movesToGo(), 0);
}

}  // namespace
}  // namespace qv::bench
