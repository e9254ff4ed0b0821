/*
 * Maps a browser key to the program's key text by trying names first, then function keys, then the
 * cursor block, and last single characters. Modifiers count only for characters, so Ctrl with
 * Enter is still Enter. An empty result means the key is not taken.
 */
#include "platform/web_keys.h"

#include <optional>
#include <utility>

#include "platform/keys.h"

namespace qv {
namespace {

constexpr std::pair<std::string_view, int> kNamedKeys[] = {
    {"Home", key::kHome},      {"ArrowUp", key::kUp},        {"PageUp", key::kPageUp},
    {"ArrowLeft", key::kLeft}, {"ArrowRight", key::kRight},  {"End", key::kEnd},
    {"ArrowDown", key::kDown}, {"PageDown", key::kPageDown}, {"Insert", key::kInsert},
    {"Delete", key::kDelete},
};

// The code point of `text` when it is exactly one UTF-8 character of at most
// two bytes; none otherwise.
std::optional<unsigned> singleCharacter(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  if (text.size() == 1 && byte(0) < 0x80) return byte(0);
  if (text.size() == 2 && (byte(0) & 0xE0) == 0xC0 && (byte(1) & 0xC0) == 0x80) {
    // Five bits of the lead byte and six of the next: C3 A9 gives 0xE9.
    return ((byte(0) & 0x1Fu) << 6) | (byte(1) & 0x3Fu);
  }
  return std::nullopt;
}

}  // namespace

std::string webKeyText(std::string_view key, bool ctrl, bool alt, bool meta) {
  if (key == "Enter") return std::string(key::kEnter);
  if (key == "Backspace") return std::string(key::kBackspace);
  if (key == "Escape" || key == "Esc") return std::string(key::kEsc);
  if (key == "Tab") return std::string(key::kTab);
  // A lone "F" is too short for this branch and goes on as a letter.
  if (key.size() >= 2 && key.size() <= 3 && key[0] == 'F') {
    int number = 0;
    for (const char c : key.substr(1)) {
      if (c < '0' || c > '9') return "";
      number = number * 10 + (c - '0');
    }
    // Needs the codes from F1 to F10 to be consecutive; F10 is kF1 + 9.
    if (number >= 1 && number <= 10) return key::extended(key::kF1 + number - 1);
    return "";
  }
  for (const auto& [name, code] : kNamedKeys) {
    if (key == name) return key::extended(code);
  }
  const std::optional<unsigned> code = singleCharacter(key);
  if (!code) return "";
  if (meta || (ctrl && !alt)) return "";
  // Leaves out the control codes, 0x7F to 0x9F included, and whatever does not fit in one byte.
  if ((*code >= 0x20 && *code < 0x7F) || (*code >= 0xA0 && *code <= 0xFF)) {
    return std::string(1, static_cast<char>(*code));
  }
  return "";
}

}  // namespace qv
