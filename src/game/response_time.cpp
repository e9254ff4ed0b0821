/*
 * Turns typed text into time settings: leadingNumber reads the number, responseTimeFor checks and
 * rounds it to seconds per move, and movesPerHourFor derives the hourly rate from that.
 */
#include "game/response_time.h"

#include <cctype>
#include <cstdlib>
#include <string>

#include "search/time_control.h"

namespace qv {
namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

// Copies the characters that fit into a string for strtod and ignores the rest: " 2.5D1x" becomes
// "2.5e1" and gives 25.
double leadingNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  std::string number;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) number += text[i++];
  std::size_t digits = 0;
  while (i < text.size() && isDigit(text[i])) number += text[i++], ++digits;
  if (i < text.size() && text[i] == '.') {
    number += text[i++];
    while (i < text.size() && isDigit(text[i])) number += text[i++], ++digits;
  }
  if (digits == 0) return 0.0;
  const int marker = i < text.size() ? std::toupper(static_cast<unsigned char>(text[i])) : 0;
  if (marker == 'E' || marker == 'D') {
    std::size_t j = i + 1;
    std::string exponent = "e";
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
    const std::size_t start = j;
    while (j < text.size() && isDigit(text[j])) exponent += text[j++];
    // An E or D without a digit after it is dropped, so "12E" reads as 12.
    if (j > start) number += exponent;
  }
  return std::strtod(number.c_str(), nullptr);
}

std::optional<std::int16_t> responseTimeFor(double value) {
  // Written as a negated test so that NaN is refused too.
  if (!(value >= 0 && value < 32001)) return std::nullopt;
  // Kept on purpose: halves to even (2.5 gives 2), and 32000 gives 0 moves per hour.
  return static_cast<std::int16_t>(roundHalfEven(value));
}

// 7 seconds give 514.29, so 514 moves.
std::int16_t movesPerHourFor(std::int16_t timePerMove) {
  return static_cast<std::int16_t>(roundHalfEven(3600.0 / timePerMove));
}

}  // namespace qv
