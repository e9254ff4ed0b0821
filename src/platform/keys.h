// Key texts as the keyboard reads return them.
#pragma once

#include <string>
#include <string_view>

namespace qv::key {

inline constexpr std::string_view kEnter = "\r";
inline constexpr std::string_view kBackspace = "\b";
inline constexpr std::string_view kEsc = "\x1b";
inline constexpr std::string_view kTab = "\t";
inline constexpr std::string_view kSpace = " ";

// Codes of the function and cursor keys on the PC keyboard; they are read as
// a zero byte followed by the code (extended()).
inline constexpr int kF1 = 59;  // F2..F10 are 60..68
inline constexpr int kF10 = 68;
inline constexpr int kHome = 71;
inline constexpr int kUp = 72;
inline constexpr int kPageUp = 73;
inline constexpr int kLeft = 75;
inline constexpr int kRight = 77;
inline constexpr int kEnd = 79;
inline constexpr int kDown = 80;
inline constexpr int kPageDown = 81;
inline constexpr int kInsert = 82;
inline constexpr int kDelete = 83;

// The two-character text of a function or cursor key.
inline std::string extended(int code) {
  return std::string{'\0', static_cast<char>(code)};
}

}  // namespace qv::key
