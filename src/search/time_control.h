// The engine's time: the hourly account of the game, the per-move budget
// taken from it, and the time rule of the search's stop test.
#pragma once

#include <cstdint>

namespace qv {

// The nearest whole number, halves to the even neighbour.
double roundHalfEven(double v);

// The game's hourly account: movesPerHour engine moves share 3600 seconds.
// timePerMove is the player's setting and the running per-move budget.
struct TimeAccount {
  std::int16_t timePerMove = 10;
  std::int16_t movesPerHour = 360;
  // Seconds charged to the current hour, in single precision on purpose:
  // the account has always summed in floats, and their rounding decides the
  // budgets late in an hour.
  float engineTimeUsed = 0.0f;
  std::int16_t engineMoveCount = 0;  // engine moves made in the current hour

  bool operator==(const TimeAccount&) const = default;
};

// The budget of the next searched move, written back into timePerMove: a
// positive timePerMove becomes the time left in the hour shared by the moves
// left (or all the time left once more moves were made than budgeted); equal
// counts keep the last budget. 0 (no limit) and negative values stay.
void computeMoveBudget(TimeAccount& account);

// Charges a searched move of `seconds`; once the hour is used up it starts
// again with the excess carried over and the move count at 0.
void chargeSearchedMove(TimeAccount& account, double seconds);

// Charges a book move; the hour is not wrapped here.
void chargeBookMove(TimeAccount& account, double seconds);

// The search's values of the time rule.
struct TimeRuleState {
  double timeExtension = 0.0;           // extra seconds granted once per move; 0 = none yet
  std::int16_t lastIterationScore = 0;  // nodeScore(1) when the last iteration ended
  int scoreChange = 0;                  // nodeScore(1) - lastIterationScore when over budget
};

// The time rule: from depth 2 on, with a budget other than 0 exceeded, stops
// unless the root score has dropped since the last iteration; a drop of 20 to
// 50 grants half the budget once, 51 to 80 twice, more than 80 ten times, and
// the search stops when that is spent too. A whole-second budget grants the
// half rounded halves-to-even; a fractional one the exact half.
bool timeRuleStops(TimeRuleState& rule, double elapsed, double budget, int searchDepth,
                   int rootScore);

}  // namespace qv
