/*
 * Checks the figures drawn from a match: the Elo difference with its interval, how a player spent
 * its clock over a game, and the text line that stores a game's outcome. The expected numbers are
 * worked out by hand from small inputs, and the stored line must survive writing and reading
 * unchanged.
 */
#include "match/report.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qv::bench {
namespace {

std::vector<double> results(int wins, int losses, int draws) {
  std::vector<double> r;
  r.insert(r.end(), wins, 1.0);
  r.insert(r.end(), losses, 0.0);
  r.insert(r.end(), draws, 0.5);
  return r;
}

TEST(Elo, TheScoreGivesTheDifferenceAndTheStandardErrorItsInterval) {
  struct Case {
    int wins, losses, draws;
    double elo, low, high;
  };
  // 60 games, 20 of each: p = 0.5, the standard error sqrt(1/6/60) = 0.0527,
  // so p runs from 0.3967 to 0.6033 (-72.8 to +72.8).
  const Case cases[] = {
      {20, 20, 20, 0, -72.83, 72.83},
      {30, 10, 20, 120.41, 50.64, 201.16},      // p = 2/3
      {10, 40, 10, -190.85, -296.78, -110.12},  // p = 1/4
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.wins << " " << c.losses << " " << c.draws);
    // For 30, 10 and 20: p = 40/60, so the difference is 400 * log10(2) = 120.41. The variance
    // 0.1389 over 60 games gives a standard error of 0.0481, and p +- 1.96 of these runs from
    // 0.572 to 0.761. Each end is converted by itself, so the interval is lopsided.
    const EloEstimate e = eloEstimate(results(c.wins, c.losses, c.draws));
    EXPECT_NEAR(e.elo, c.elo, 0.01);
    EXPECT_NEAR(e.low, c.low, 0.01);
    EXPECT_NEAR(e.high, c.high, 0.01);
  }
  // All won: no finite difference, and the text says so.
  const EloEstimate all = eloEstimate(results(6, 0, 0));
  EXPECT_TRUE(std::isinf(all.elo));
  EXPECT_EQ(eloText(all.elo), "+inf");
  EXPECT_EQ(eloText(eloOf(0)), "-inf");
  // 400 * log10(0.75 / 0.25) = 190.85, shown rounded and with its sign.
  EXPECT_EQ(eloText(eloOf(0.75)), "+191");
  EXPECT_EQ(eloText(eloOf(0.25)), "-191");
}

TEST(TimeUse, TheLargestShareTheLowestClockAndTheFirstMoves) {
  const TimeControl tc = *parseTimeControl("10+0.1");
  std::vector<TimedMove> moves;
  double left = 10;
  for (int i = 0; i < 20; ++i) {
    const double used = i == 3 ? 4.0 : 0.2;  // move 4 takes 40% of its clock
    const TimedMove m{2 * i, left, used, left - used + 0.1};
    moves.push_back(m);
    left = m.leftAfter;
  }
  const GameTimeUse use = timeUseOf(moves, tc, false);
  EXPECT_EQ(use.moves, 20);
  // Three moves at 0.2 s, each with 0.1 s back, leave 9.7 s before the long one: a share of about
  // 0.41.
  EXPECT_NEAR(use.largestShare, 4.0 / (10 - 3 * 0.1), 1e-9);
  // After the long move the clock stands at 5.8 and loses 0.1 a move, so the lowest is the last,
  // 4.2.
  EXPECT_NEAR(use.lowest, moves.back().leftAfter, 1e-9);
  EXPECT_FALSE(use.belowTenth);
  EXPECT_NEAR(use.firstMoves, 14 * 0.2 + 4.0, 1e-9);
  // The first moves are fifteen; a game of five has no such figure and gives -1.
  EXPECT_EQ(timeUseOf({moves.begin(), moves.begin() + 5}, tc, true).firstMoves, -1);
}

TEST(ResultsFile, AGamesLineReadsBackAsItWasAndOtherLinesAreRefused) {
  GameOutcome o;
  o.game = 12;
  o.firstIsWhite = false;
  o.result = "1-0";
  o.reason = "black lost on time";
  o.plies = 87;
  // The fractions are exact in binary and short in decimal, so comparing with == after the round
  // trip is sound.
  o.time[0] = {43, 0.25, 0.125, true, 8.5, true};
  o.time[1] = {44, 0.5, 2.75, false, -1, false};
  // The first engine had black and white won.
  EXPECT_EQ(o.firstPoints(), 0);
  const std::string line = outcomeLine(o);
  EXPECT_EQ(parseOutcomeLine(line), o) << line;
  for (const std::string& bad :
       {std::string(), std::string("# a comment"), line.substr(0, line.find(" reason=")),
        std::string("game=0 first=white result=1-0 plies=1 first.time=0,0,0,0,0,0 "
                    "second.time=0,0,0,0,0,0 reason=x"),
        std::string("game=3 first=white result=2-0 plies=1 first.time=0,0,0,0,0,0 "
                    "second.time=0,0,0,0,0,0 reason=x"),
        std::string("game=3 first=white result=1-0 plies=1 first.time=0,0,0 "
                    "second.time=0,0,0,0,0,0 reason=x")}) {
    EXPECT_FALSE(parseOutcomeLine(bad)) << bad;
  }
}

}  // namespace
}  // namespace qv::bench
