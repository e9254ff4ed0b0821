/*
 * Reads a time control from text and writes it back out, in words with describe or in compact form
 * with timeControlText. parseTimeControl first tries the forms for a fixed time per move, then
 * takes the clock form apart from the outside in: the move count before the slash, the increment
 * after the plus, and what is left as the base. Each number must use up its whole piece of text,
 * so stray characters are refused and not skipped.
 */
#include "match/time_control.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace qv::bench {

std::optional<double> parseSeconds(std::string_view text) {
  // With signs refused here and infinities and NaN below, the result is a finite number of 0 or
  // more.
  if (text.empty() || text.front() == '-' || text.front() == '+') return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check turns down text with something left over, such as "10s".
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

namespace {

// Seconds, or minutes and seconds ("1:30").
std::optional<double> clockTime(std::string_view text) {
  const auto colon = text.find(':');
  if (colon == std::string_view::npos) return parseSeconds(text);
  const auto minutes = parseSeconds(text.substr(0, colon));
  const auto rest = parseSeconds(text.substr(colon + 1));
  // Minutes must be whole and the seconds below 60: "1:30" is 90 and "1:7.5" is 67.5, but "1.5:30"
  // and "1:75" are refused.
  if (!minutes || !rest || *minutes != std::floor(*minutes) || *rest >= 60) return std::nullopt;
  return *minutes * 60 + *rest;
}

std::optional<TimeControl> refuse(std::string* why, std::string reason) {
  if (why) *why = std::move(reason);
  return std::nullopt;
}

}  // namespace

std::string secondsText(double seconds) {
  std::ostringstream text;
  // The stream's default format keeps six significant digits and drops trailing zeros: 60 gives
  // "60", 0.5 gives "0.5".
  text << seconds;
  return text.str();
}

std::optional<TimeControl> parseTimeControl(std::string_view text, std::string* why) {
  TimeControl tc;
  for (const std::string_view prefix : {"st=", "movetime="}) {
    if (!text.starts_with(prefix)) continue;
    const auto value = parseSeconds(text.substr(prefix.size()));
    if (!value || *value <= 0)
      return refuse(why, "a time per move must be a number of seconds above 0");
    tc.perMove = true;
    tc.moveTime = *value;
    return tc;
  }
  // For "40/1:30+0.5" the slash leaves "1:30+0.5" with 40 moves, the plus leaves "1:30" with an
  // increment of 0.5, and the base comes out as 90.
  std::string_view rest = text;
  if (const auto slash = rest.find('/'); slash != std::string_view::npos) {
    const std::string_view count = rest.substr(0, slash);
    int moves = 0;
    const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), moves);
    // A minus sign parses as a number and is caught by the test for at least 1; "4x" is caught by
    // the end check.
    if (count.empty() || error != std::errc() || end != count.data() + count.size() || moves < 1)
      return refuse(why, "the moves of a period must be a whole number above 0");
    tc.moves = moves;
    rest.remove_prefix(slash + 1);
  }
  std::string_view increment;
  if (const auto plus = rest.find('+'); plus != std::string_view::npos) {
    increment = rest.substr(plus + 1);
    rest = rest.substr(0, plus);
    const auto value = parseSeconds(increment);
    if (!value) return refuse(why, "the increment must be a number of seconds");
    tc.increment = *value;
  }
  const auto base = clockTime(rest);
  // A missing base, as in "40/", ends up here as empty text. A base of 0 is refused even with an
  // increment.
  if (!base || *base <= 0) {
    return refuse(why,
                  "a time control is MOVES/SECONDS, SECONDS+INCREMENT, MOVES/SECONDS+INCREMENT "
                  "(minutes as M:SS) or st=SECONDS");
  }
  tc.base = *base;
  return tc;
}

std::string describe(const TimeControl& tc) {
  if (tc.perMove) return secondsText(tc.moveTime) + " s a move";
  std::string text = tc.moves > 0
                         ? std::to_string(tc.moves) + " moves in " + secondsText(tc.base) + " s"
                         : secondsText(tc.base) + " s";
  if (tc.increment > 0) text += " + " + secondsText(tc.increment) + " s a move";
  return text;
}

std::string timeControlText(const TimeControl& tc) {
  if (tc.perMove) return std::string("st=").append(secondsText(tc.moveTime));
  // The base is written in seconds, so "40/1:30+0.5" comes back as "40/90+0.5". Zero moves and a
  // zero increment are left out, as parsing gives them by default.
  std::string text = tc.moves > 0 ? std::to_string(tc.moves) + "/" : "";
  text += secondsText(tc.base);
  if (tc.increment > 0) text.append("+").append(secondsText(tc.increment));
  return text;
}

}  // namespace qv::bench
