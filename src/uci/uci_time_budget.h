// The time of one move from the GUI's clock: the budget of the search's time
// rule and the hard limit no extension may pass.
#pragma once

#include "uci/uci_go.h"

namespace qv::uci {

struct MoveTimeLimits {
  double timeBudget = 0.0;     // seconds; 0 = no time limit
  double hardTimeLimit = 0.0;  // seconds; 0 = none
  bool limited() const { return timeBudget > 0.0; }
};

// The smallest limit handed to the search: a budget that is already spent
// when depth 1 ends, so that the search plays its depth-1 move.
inline constexpr double kLeastMoveTime = 0.001;
// Moves a game clock without movestogo is shared by.
inline constexpr int kAssumedMovesToGo = 40;
// No move on a game clock (short of the last before the control) may take
// more than this part of the time left, unless its budget alone is more; so
// a time extension cannot spend the clock in a few moves.
inline constexpr double kLargestShareOfClock = 0.1;
// The part of the increment spent on the move.
inline constexpr double kIncrementShare = 0.75;

// `moveOverhead` (seconds, the Move Overhead option) is the time lost between
// the engine and the GUI's clock; it comes off every time the GUI sends.
// movetime T: T - overhead, less a margin of 10% and at most 50 ms, is both
// the budget and the hard limit (the search tests its stop rules between
// sweeps, so it stops a little after the limit).
// A game clock (wtime/btime of the side to move, its increment, movestogo):
//   left     = the side's time - overhead; margin = 5% of it, 50 ms to 1 s
//   budget   = left / movestogo (or / 40) + 3/4 of the increment
//   hard     = the larger of budget and left / 10, and at most left - margin;
//              at most half of left too unless movestogo is 1
//   the budget is at most hard.
// Both at least kLeastMoveTime. With movetime and a clock both, the smaller
// hard limit holds. Nothing (not limited) without either.
MoveTimeLimits moveTimeLimits(const GoParameters& go, int sideToMove, double moveOverhead);

}  // namespace qv::uci
