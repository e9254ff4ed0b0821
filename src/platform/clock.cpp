/*
 * Supplies time of day, elapsed seconds and date and time texts from either the system or a clock
 * moved by hand. The system clock takes the calendar from local time but elapsed time from a
 * steady source, so changes to the system time do not disturb measurements. The manual clock
 * derives everything from a fixed start plus one elapsed count, which only grows; its numeric
 * reads may advance that count, its text reads do not.
 */
#include "platform/clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace qv {
namespace {

constexpr double kDay = 86400.0;

struct LocalNow {
  std::tm calendar;
  double secondFraction;
};

LocalNow localNow() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  LocalNow local{};
  localtime_r(&now.tv_sec, &local.calendar);
  local.secondFraction = static_cast<double>(now.tv_nsec) / 1e9;
  return local;
}

}  // namespace

std::string timeOfDayText(double secondsSinceMidnight) {
  // Rounding can reach a full day: 86399.5 becomes 86400, which wraps to 0.
  long seconds = std::lround(secondsSinceMidnight) % 86400;
  // The remainder keeps the sign of a negative time, so -1 becomes 86399, or 23:59:59.
  if (seconds < 0) seconds += 86400;
  char text[40];
  std::snprintf(text, sizeof text, "%02ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60,
                seconds % 60);
  return text;
}

std::string dayText(long daysSinceEpoch) {
  const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{daysSinceEpoch}}};
  char text[40];
  std::snprintf(text, sizeof text, "%02u-%02u-%04d", static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()), static_cast<int>(date.year()));
  return text;
}

double SystemClock::secondsSinceMidnight() {
  const LocalNow now = localNow();
  const double seconds = now.calendar.tm_hour * 3600.0 + now.calendar.tm_min * 60.0 +
                         now.calendar.tm_sec + now.secondFraction;
  // Cut down, not rounded, so that 86399.999 does not read as 86400.
  return std::floor(seconds * 100) / 100;
}

double SystemClock::monotonicSeconds() {
  using namespace std::chrono;
  // The starting point of steady_clock is arbitrary; only differences between two reads mean
  // anything.
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::string SystemClock::dateText() {
  const LocalNow now = localNow();
  char text[40];
  // tm_mon counts from 0 and tm_year from 1900.
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", now.calendar.tm_mon + 1, now.calendar.tm_mday,
                now.calendar.tm_year + 1900);
  return text;
}

std::string SystemClock::timeText() {
  const LocalNow now = localNow();
  return timeOfDayText(now.calendar.tm_hour * 3600.0 + now.calendar.tm_min * 60.0 +
                       now.calendar.tm_sec + now.secondFraction);
}

ManualClock::ManualClock(double secondsSinceMidnight, int month, int day, int year)
    : startOfDay_(secondsSinceMidnight) {
  using namespace std::chrono;
  const year_month_day date{std::chrono::year{year},
                            std::chrono::month{static_cast<unsigned>(month)},
                            std::chrono::day{static_cast<unsigned>(day)}};
  startDay_ = sys_days{date}.time_since_epoch().count();
}

void ManualClock::setTime(double secondsSinceMidnight) {
  // Keeps the date; a time earlier than the current one moves to the next day
  // so that the clock never goes back.
  const double now = startOfDay_ + elapsed_;
  const double dayStart = std::floor(now / kDay) * kDay;
  double target = dayStart + secondsSinceMidnight;
  // From noon (43200), setting 3600 gives a target of 90000, one o'clock the next day, and an
  // elapsed count of 46800.
  if (target < now) target += kDay;
  elapsed_ = target - startOfDay_;
}

void ManualClock::advance(double seconds) {
  if (seconds > 0) elapsed_ += seconds;
}

double ManualClock::secondsSinceMidnight() {
  const double now = std::fmod(startOfDay_ + elapsed_, kDay);
  advance(stepPerRead_);
  // The small addend makes up for binary rounding: 0.29 * 100 comes out just below 29 and would be
  // cut to 28.
  return std::floor(now * 100 + 1e-6) / 100;
}

double ManualClock::monotonicSeconds() {
  const double now = elapsed_;
  advance(stepPerRead_);
  return now;
}

std::string ManualClock::dateText() {
  // Each midnight passed adds a day: a noon start plus 50000 seconds is 93200, one whole day on.
  return dayText(startDay_ + static_cast<long>(std::floor((startOfDay_ + elapsed_) / kDay)));
}

std::string ManualClock::timeText() {
  return timeOfDayText(std::fmod(startOfDay_ + elapsed_, kDay));
}

}  // namespace qv
