#include "page/number_text.h"

#include <cmath>
#include <cstdio>

namespace qv {
namespace {

// The digits of |value| with `decimals` places after the point, rounded to
// nearest (a leading 0 before the point when the value is below 1).
std::string fixedDigits(double magnitude, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, magnitude);
  return buffer;
}

}  // namespace

std::string numberText(double value) {
  std::string text = value < 0 ? "-" : " ";
  const double magnitude = std::fabs(value);
  char buffer[64];
  if (magnitude == std::floor(magnitude) && magnitude < 1e18) {
    std::snprintf(buffer, sizeof buffer, "%.0f", magnitude);
  } else {
    std::snprintf(buffer, sizeof buffer, "%.7g", magnitude);
  }
  text += buffer;
  text += ' ';
  return text;
}

std::string formatNumber(std::string_view format, double value) {
  // The field: the run of '#' (with at most one '.') and the text around it.
  // It starts at the first '#', or at a '.' right before it (".##"); any
  // other '.' is text.
  std::size_t start = format.find('#');
  if (start == std::string_view::npos) return std::string(format);
  if (start > 0 && format[start - 1] == '.') --start;
  std::size_t end = start;
  int before = 0;
  int after = 0;
  bool point = false;
  while (end < format.size() && (format[end] == '#' || (format[end] == '.' && !point))) {
    if (format[end] == '.') {
      point = true;
    } else if (point) {
      ++after;
    } else {
      ++before;
    }
    ++end;
  }
  const int decimals = point ? after : 0;
  std::string number = fixedDigits(std::fabs(value), decimals);
  // With no places before the point there is no leading zero either.
  if (before == 0 && number.starts_with("0.")) number.erase(0, 1);
  if (point && after == 0) number += '.';
  // A value that rounds to zero shows no minus sign.
  const bool negative = value < 0 && number.find_first_not_of("0.") != std::string::npos;
  if (negative) number.insert(number.begin(), '-');
  const int places = before + (point ? 1 + after : 0);
  std::string field;
  if (static_cast<int>(number.size()) > places) {
    field = "%" + number;
  } else {
    field = std::string(static_cast<std::size_t>(places) - number.size(), ' ') + number;
  }
  return std::string(format.substr(0, start)) + field + std::string(format.substr(end));
}

}  // namespace qv
