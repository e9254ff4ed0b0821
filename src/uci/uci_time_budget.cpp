#include "uci/uci_time_budget.h"

#include <algorithm>

#include "board/board.h"

namespace qv::uci {

namespace {

double seconds(long long milliseconds) {
  return static_cast<double>(std::max(milliseconds, 0LL)) / 1000.0;
}

MoveTimeLimits fromMoveTime(long long moveTime) {
  const double total = seconds(moveTime);
  const double limit = std::max(total - std::min(0.05, total * 0.1), kLeastMoveTime);
  return MoveTimeLimits{limit, limit};
}

MoveTimeLimits fromClock(long long time, long long increment, std::optional<long long> movesToGo) {
  const double left = seconds(time);
  const double margin = std::clamp(left * 0.05, 0.05, 1.0);
  const long long moves = movesToGo && *movesToGo > 0 ? *movesToGo : kAssumedMovesToGo;
  double hard = left - margin;
  if (moves != 1) hard = std::min(hard, left / 2);
  hard = std::max(hard, kLeastMoveTime);
  const double budget = left / static_cast<double>(moves) + kIncrementShare * seconds(increment);
  return MoveTimeLimits{std::clamp(budget, kLeastMoveTime, hard), hard};
}

}  // namespace

MoveTimeLimits moveTimeLimits(const GoParameters& go, int sideToMove) {
  const auto& time = sideToMove == kWhite ? go.whiteTime : go.blackTime;
  const auto& increment = sideToMove == kWhite ? go.whiteIncrement : go.blackIncrement;
  std::optional<MoveTimeLimits> clock;
  if (time) clock = fromClock(*time, increment.value_or(0), go.movesToGo);
  if (go.moveTime) {
    MoveTimeLimits limits = fromMoveTime(*go.moveTime);
    if (clock && clock->hardTimeLimit < limits.hardTimeLimit) {
      limits.hardTimeLimit = clock->hardTimeLimit;
      limits.timeBudget = clock->hardTimeLimit;
    }
    return limits;
  }
  return clock.value_or(MoveTimeLimits{});
}

}  // namespace qv::uci
