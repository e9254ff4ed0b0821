/*
 * Turns command-line words into bounded numbers, joined text and shortened quotes, keeping no
 * state between calls.
 */
#include "common/cli_support.h"

#include <charconv>

#include "common/shown_text.h"

namespace qv {

std::optional<int> parseInt(std::string_view text, int low, int high) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character it cannot use, so ptr != end rejects "12x"; a leading
  // "+" or blank fails too.
  if (text.empty() || ec != std::errc() || ptr != end || value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

std::string joinArgs(const std::vector<std::string>& args, std::size_t first) {
  std::string joined;
  for (std::size_t i = first; i < args.size(); ++i) {
    if (!joined.empty()) joined += ' ';
    joined += args[i];
  }
  return joined;
}

std::string shownArgument(std::string_view arg) {
  return shownText(arg);
}

bool isHelpFlag(std::string_view arg) {
  return arg == "--help" || arg == "-h";
}

}  // namespace qv
