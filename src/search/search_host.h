// What the search asks of its surroundings: a clock and the stop key.
#pragma once

namespace qv {

class SearchHost {
 public:
  virtual ~SearchHost() = default;
  // Monotonic seconds; searchStartTime is read from the same clock.
  virtual double clock() = 0;
  // True when a space was pressed since the last call. Other keys are taken
  // from the keyboard and ignored.
  virtual bool stopRequested() = 0;
};

}  // namespace qv
