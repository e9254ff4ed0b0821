// What the search asks of its surroundings: a clock, the stop key and the
// abort poll.
#pragma once

#include <cstdint>

namespace qv {

// The evaluations between two polls of abortRequested (and the other checks
// that may end a search at once, inside depth 1 too).
inline constexpr std::uint64_t kAbortPollInterval = 4096;

class SearchHost {
 public:
  virtual ~SearchHost() = default;
  // Monotonic seconds; searchStartTime is read from the same clock.
  virtual double clock() = 0;
  // True when a space was pressed since the last call. Other keys are taken
  // from the keyboard and ignored.
  virtual bool stopRequested() = 0;
  // True when the search must end now, even inside depth 1 and inside a
  // long capture search: the window was closed, a protocol's stop or quit
  // arrived. Polled every kAbortPollInterval evaluations; the search then
  // plays the best root move scored so far, or the first legal one.
  virtual bool abortRequested() { return false; }
};

}  // namespace qv
