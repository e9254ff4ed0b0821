#include "search/time_control.h"

#include <cmath>

namespace qv {

double roundHalfEven(double v) {
  const double below = std::floor(v);
  const double fraction = v - below;
  if (fraction < 0.5) return below;
  if (fraction > 0.5) return below + 1.0;
  // On a tie the even neighbour wins: 2.5 gives 2, 3.5 gives 4, and -2.5, whose floor -3 is odd,
  // gives -2.
  return std::fmod(below, 2.0) == 0.0 ? below : below + 1.0;
}

namespace {

std::int16_t toBudget(double seconds) {
  if (seconds > 32767.0) return 32767;
  if (seconds < -32768.0) return -32768;
  return static_cast<std::int16_t>(seconds);
}

}  // namespace

// Kept on purpose: the budget is written back into timePerMove, and 0 or less stays.
void computeMoveBudget(TimeAccount& account) {
  if (account.timePerMove <= 0) return;
  const double left = 3600.0 - static_cast<double>(account.engineTimeUsed);
  if (account.movesPerHour > account.engineMoveCount) {
    account.timePerMove =
        toBudget(roundHalfEven(left / (account.movesPerHour - account.engineMoveCount)));
  } else if (account.movesPerHour < account.engineMoveCount) {
    account.timePerMove = toBudget(roundHalfEven(left));
  }
}

void chargeSearchedMove(TimeAccount& account, double seconds) {
  ++account.engineMoveCount;
  account.engineTimeUsed += static_cast<float>(seconds);
  if (account.engineTimeUsed >= 3600.0f) {
    account.engineTimeUsed -= 3600.0f;
    account.engineMoveCount = 0;
  }
}

// Kept on purpose: a book move never wraps the hour; the next searched move does.
void chargeBookMove(TimeAccount& account, double seconds) {
  ++account.engineMoveCount;
  account.engineTimeUsed += static_cast<float>(seconds);
}

bool timeRuleStops(TimeRuleState& rule, double elapsed, double budget, int searchDepth,
                   int rootScore) {
  if (searchDepth <= 1 || budget == 0.0 || !(elapsed > budget)) return false;
  rule.scoreChange = rootScore - rule.lastIterationScore;
  // Kept on purpose: only a drop extends the budget, and a drop of 1 to 19 grants nothing.
  if (rule.scoreChange >= 0) return true;
  // A drop of 1 to 19 leaves the extension at 0, so the search stops at once.
  if (rule.timeExtension == 0.0) {
    const bool wholeSeconds = budget == std::floor(budget);
    if (rule.scoreChange < -19)
      rule.timeExtension = wholeSeconds ? roundHalfEven(budget * 0.5) : budget * 0.5;
    // Larger drops overwrite the smaller grant: with a budget of 10, a drop of 60 sets 5, then 20,
    // and the search stops after 30 seconds.
    if (rule.scoreChange < -50) rule.timeExtension = 2.0 * budget;
    if (rule.scoreChange < -80) rule.timeExtension = 10.0 * budget;
  }
  return elapsed > budget + rule.timeExtension;
}

}  // namespace qv
