/*
 * Converts between the text fields of book records and whole numbers, reading leniently and
 * writing to an exact width.
 */
#include "book/book_numbers.h"

#include <cmath>
#include <cstdlib>

namespace qv {

std::int64_t bookNumber(std::string_view text) {
  std::string number;
  bool digits = false;
  bool point = false;
  bool exponent = false;
  for (const char c : text) {
    if (c == ' ') continue;
    const bool signAllowed =
        number.empty() || (exponent && (number.back() == 'e' || number.back() == 'E'));
    if (c >= '0' && c <= '9') {
      number += c;
      if (!exponent) digits = true;
    } else if ((c == '+' || c == '-') && signAllowed) {
      number += c;
    } else if (c == '.' && !point && !exponent) {
      number += c;
      point = true;
    } else if ((c == 'E' || c == 'e' || c == 'D' || c == 'd') && digits && !exponent) {
      // strtod knows no D exponent, so D is stored as E: "1D3" reads as 1000.
      number += 'E';
      exponent = true;
    } else {
      break;
    }
  }
  if (!digits) return 0;
  // An exponent without digits ("5E") counts as none.
  while (!number.empty() && (number.back() == 'E' || number.back() == '+' || number.back() == '-'))
    number.pop_back();
  double value = std::strtod(number.c_str(), nullptr);
  constexpr double kLimit = 1e15;
  // The limit must come before the cast, since converting a double beyond the range of int64 is
  // undefined; "1E400" ends as 1e15.
  if (!(value < kLimit)) value = kLimit;  // also catches NaN
  if (value < -kLimit) value = -kLimit;
  return static_cast<std::int64_t>(std::nearbyint(value));
}

std::string bookNumberField(std::int64_t value, int width) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  std::string text =
      value < 0 ? "-" + digits : (static_cast<int>(digits.size()) >= width ? digits : " " + digits);
  // The cut keeps the leading characters: in a field of 2, 123 becomes "12" and -12 becomes "-1".
  if (static_cast<int>(text.size()) > width) text.resize(static_cast<std::size_t>(width));
  text.resize(static_cast<std::size_t>(width), ' ');
  return text;
}

}  // namespace qv
