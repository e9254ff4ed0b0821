// The TIME command's number: the average response time in seconds.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace qv {

// The number at the start of `text`, blanks before it skipped: an optional
// sign, digits with an optional point, and an optional exponent (E or D).
// A text that does not begin with a number, the empty text included, reads
// as 0.
double leadingNumber(std::string_view text);

// timePerMove for a typed value: the value rounded to the nearest whole
// second (halves to the even neighbour) when 0 <= value < 32001; nothing
// otherwise.
std::optional<std::int16_t> responseTimeFor(double value);

// movesPerHour for a timePerMove other than 0: 3600 / timePerMove rounded
// to the nearest whole number (halves to the even neighbour).
std::int16_t movesPerHourFor(std::int16_t timePerMove);

}  // namespace qv
