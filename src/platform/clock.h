// The clock behind the platform's time services: the system's, or one a test
// sets and advances by hand.
#pragma once

#include <string>

namespace qv {

class Clock {
 public:
  virtual ~Clock() = default;
  // The time of day in seconds since midnight, with hundredths.
  virtual double secondsSinceMidnight() = 0;
  // Seconds that never go back, for measuring elapsed time.
  virtual double monotonicSeconds() = 0;
  // mm-dd-yyyy and hh:mm:ss (rounded to the nearest second).
  virtual std::string dateText() = 0;
  virtual std::string timeText() = 0;
};

// Local time of the system.
class SystemClock : public Clock {
 public:
  double secondsSinceMidnight() override;
  double monotonicSeconds() override;
  std::string dateText() override;
  std::string timeText() override;
};

// A clock that moves only when told: it starts at noon on 01-01-2000 (or the
// given time and date), and passing midnight moves on to the next date.
class ManualClock : public Clock {
 public:
  ManualClock() = default;
  ManualClock(double secondsSinceMidnight, int month, int day, int year);

  void setTime(double secondsSinceMidnight);
  void advance(double seconds);
  // Every later read of the time (secondsSinceMidnight, monotonicSeconds)
  // advances the clock by `seconds` after reading it, so a loop that waits for
  // time to pass ends without a test stepping the clock.
  void setStepPerRead(double seconds) { stepPerRead_ = seconds; }

  double secondsSinceMidnight() override;
  double monotonicSeconds() override;
  std::string dateText() override;
  std::string timeText() override;

 private:
  double startOfDay_ = 12 * 3600.0;  // seconds since midnight at elapsed 0
  long startDay_ = 10957;            // days since 01-01-1970 (01-01-2000)
  double elapsed_ = 0;
  double stepPerRead_ = 0;
};

// hh:mm:ss of a time of day, rounded to the nearest second (23:59:59.5 reads
// as 00:00:00).
std::string timeOfDayText(double secondsSinceMidnight);
// mm-dd-yyyy of a day counted from 01-01-1970.
std::string dayText(long daysSinceEpoch);

}  // namespace qv
