/*
 * Turns the times sent with a go command into a budget and a hard limit in seconds. The clock of
 * the side to move is worked out first, if sent; a fixed move time then takes precedence, though a
 * smaller hard limit from the clock still caps it. Nothing is kept between calls.
 */
#include "uci/uci_time_budget.h"

#include <algorithm>

#include "board/board.h"

namespace qv::uci {

namespace {

double seconds(long long milliseconds) {
  return static_cast<double>(std::max(milliseconds, 0LL)) / 1000.0;
}

MoveTimeLimits fromMoveTime(long long moveTime, double overhead) {
  const double total = std::max(seconds(moveTime) - overhead, 0.0);
  const double limit = std::max(total - std::min(0.05, total * 0.1), kLeastMoveTime);
  return MoveTimeLimits{limit, limit};
}

MoveTimeLimits fromClock(long long time, long long increment, std::optional<long long> movesToGo,
                         double overhead) {
  const double left = std::max(seconds(time) - overhead, 0.0);
  const double margin = std::clamp(left * 0.05, 0.05, 1.0);
  // A movestogo of 0 or less counts as absent, so the division below never meets a zero.
  const long long moves = movesToGo && *movesToGo > 0 ? *movesToGo : kAssumedMovesToGo;
  const double budget = left / static_cast<double>(moves) + kIncrementShare * seconds(increment);
  // With 60 s left, 40 moves assumed and no increment, budget is 1.5 s and hard 6 s.
  double hard = std::min(std::max(budget, left * kLargestShareOfClock), left - margin);
  if (moves != 1) hard = std::min(hard, left / 2);
  // With nothing left, hard is -0.05 here; raising it also keeps the clamp's lower bound from
  // exceeding its upper one.
  hard = std::max(hard, kLeastMoveTime);
  return MoveTimeLimits{std::clamp(budget, kLeastMoveTime, hard), hard};
}

}  // namespace

MoveTimeLimits moveTimeLimits(const GoParameters& go, int sideToMove, double moveOverhead) {
  const auto& time = sideToMove == kWhite ? go.whiteTime : go.blackTime;
  const auto& increment = sideToMove == kWhite ? go.whiteIncrement : go.blackIncrement;
  std::optional<MoveTimeLimits> clock;
  if (time) clock = fromClock(*time, increment.value_or(0), go.movesToGo, moveOverhead);
  if (go.moveTime) {
    MoveTimeLimits limits = fromMoveTime(*go.moveTime, moveOverhead);
    if (clock && clock->hardTimeLimit < limits.hardTimeLimit) {
      limits.hardTimeLimit = clock->hardTimeLimit;
      limits.timeBudget = clock->hardTimeLimit;
    }
    return limits;
  }
  return clock.value_or(MoveTimeLimits{});
}

}  // namespace qv::uci
