/*
 * Runs webKeyText over a table of browser key names and modifier flags and compares each returned
 * string with the one the row expects. An empty expected string means the press gives the program
 * no input.
 */
#include "platform/web_keys.h"

#include <gtest/gtest.h>

#include "platform/keys.h"

namespace qv {
namespace {

struct KeyCase {
  // UTF-8 text. The two bytes C3 A9 are the one character U+00E9 and must come back as the single
  // byte E9; the three-byte U+20AC lies above FF, so it gives nothing.
  const char* key;
  bool ctrl;
  bool alt;
  bool meta;
  std::string expected;
};

TEST(WebKeyText, MapsTheBrowsersKeyValuesToTheProgramsKeys) {
  const KeyCase cases[] = {
      {"e", false, false, false, "e"},
      {"E", false, false, false, "E"},
      {" ", false, false, false, " "},
      {".", false, false, false, "."},
      {"Enter", false, false, false, "\r"},
      {"Backspace", false, false, false, "\b"},
      {"Escape", false, false, false, "\x1b"},
      {"Esc", false, false, false, "\x1b"},
      {"Tab", false, false, false, "\t"},
      {"F1", false, false, false, key::extended(key::kF1)},
      {"F10", false, false, false, key::extended(key::kF10)},
      {"ArrowUp", false, false, false, key::extended(key::kUp)},
      {"Delete", false, false, false, key::extended(key::kDelete)},
      // Latin-1 as its byte; wider characters are dropped.
      {"\xC3\xA9", false, false, false, "\xE9"},
      {"\xE2\x82\xAC", false, false, false, ""},
      // The browser's shortcuts stay the browser's; AltGr (Ctrl with Alt)
      // types its character.
      {"c", true, false, false, ""},
      {"r", false, false, true, ""},
      {"@", true, true, false, "@"},
      // Keys the program has no use for.
      {"F11", false, false, false, ""},
      {"F12", false, false, false, ""},
      {"Shift", false, false, false, ""},
      {"Dead", false, false, false, ""},
      {"Unidentified", false, false, false, ""},
      {"", false, false, false, ""},
  };
  for (const KeyCase& c : cases) {
    // The quotes in the message keep the empty key and the space recognisable when a row fails.
    EXPECT_EQ(webKeyText(c.key, c.ctrl, c.alt, c.meta), c.expected) << "key '" << c.key << "'";
  }
}

}  // namespace
}  // namespace qv
