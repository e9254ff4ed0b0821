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
inline constexpr int kAssumedMovesToGo = 30;
// The part of the increment spent on the move.
inline constexpr double kIncrementShare = 0.75;

// movetime T: T less a margin of 10% and at most 50 ms is both the budget and
// the hard limit (the search tests its stop rules between sweeps, so it stops
// a little after the limit).
// A game clock (wtime/btime of the side to move, its increment, movestogo):
//   left     = the side's time; margin = 5% of it, 50 ms to 1 s
//   hard     = left - margin, and at most half of left unless movestogo is 1
//   budget   = left / movestogo (or / 30) + 3/4 of the increment, at most hard
// Both at least kLeastMoveTime. With movetime and a clock both, the smaller
// hard limit holds. Nothing (not limited) without either.
MoveTimeLimits moveTimeLimits(const GoParameters& go, int sideToMove);

}  // namespace qv::uci
