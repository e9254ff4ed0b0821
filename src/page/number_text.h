// Number texts of the screen and the log.
#pragma once

#include <string>
#include <string_view>

namespace qv {

// An unformatted number: a leading blank (or "-"), the number, a trailing
// blank: " 20 ", "-3 ", " 0.5 ". Whole numbers are written in full.
std::string numberText(double value);

// A fixed format such as "###.##" or "####.##": the number right-aligned in
// the format's places, rounded to its decimals, the format's other characters
// copied; a number too wide for it is written in full after a "%".
std::string formatNumber(std::string_view format, double value);

}  // namespace qv
