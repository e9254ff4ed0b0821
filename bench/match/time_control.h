// A match's time control, in seconds throughout, in the forms that users of
// other match runners type: "40/60" (40 moves in 60 s, then again), "60+0.5"
// (60 s a game and 0.5 s a move), "40/1:30+1" (minutes and seconds), and a
// fixed time per move, "st=1" or "movetime=1".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qv::bench {

struct TimeControl {
  bool perMove = false;  // a fixed time for each move, no clock
  double moveTime = 0;   // seconds a move, with perMove
  int moves = 0;         // moves a period (0: one period for the whole game)
  double base = 0;       // seconds a period
  double increment = 0;  // seconds added after each move

  bool operator==(const TimeControl&) const = default;
};

// The time control a text names, or nothing with `why` saying what is wrong.
std::optional<TimeControl> parseTimeControl(std::string_view text, std::string* why = nullptr);

// A number of seconds, 0 or more ("0.5"), or nothing.
std::optional<double> parseSeconds(std::string_view text);

// Seconds as the shortest text of their value: "0.5", "60".
std::string secondsText(double seconds);

// In words: "40 moves in 60 s", "60 s + 0.5 s a move", "1 s a move".
std::string describe(const TimeControl& tc);

// The text parseTimeControl reads back: "40/60", "60+0.5", "st=1".
std::string timeControlText(const TimeControl& tc);

// One side's clock under a time control.
class SideClock {
 public:
  explicit SideClock(const TimeControl& tc) : tc_(tc), left_(tc.base) {}

  // Seconds left (the move time with a fixed time per move).
  double left() const { return tc_.perMove ? tc_.moveTime : left_; }
  // Moves left in this period, 0 when the period is the whole game.
  int movesToGo() const { return tc_.moves > 0 ? tc_.moves - played_ % tc_.moves : 0; }

  // Takes a move of `used` seconds off the clock; false when the flag fell,
  // that is the move ran more than `grace` seconds past the time left (the
  // clock then stands at 0 before the increment). A fixed time per move has
  // no flag.
  bool charge(double used, double grace) {
    ++played_;
    if (tc_.perMove) return true;
    left_ -= used;
    if (left_ < -grace) return false;
    if (left_ < 0) left_ = 0;
    left_ += tc_.increment;
    if (tc_.moves > 0 && played_ % tc_.moves == 0) left_ += tc_.base;
    return true;
  }

 private:
  TimeControl tc_;
  double left_;
  int played_ = 0;
};

}  // namespace qv::bench
