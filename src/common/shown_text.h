// Outside text as a message quotes it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qv {

// `text` cut after its first 60 characters when it is longer than 80, with
// its length, so that a huge argument or token does not flood the terminal.
inline std::string shownText(std::string_view text) {
  constexpr std::size_t kLongest = 80;
  constexpr std::size_t kShown = 60;
  if (text.size() <= kLongest) return std::string(text);
  return std::string(text.substr(0, kShown)) + "... (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace qv
