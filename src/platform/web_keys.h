// The key texts of the browser's key presses.
#pragma once

#include <string>
#include <string_view>

namespace qv {

// The key text of a browser key press, from the event's `key` value (the
// character the keyboard layout gives, or the key's name) and its modifiers:
// a printable ASCII or Latin-1 character as its byte (Latin-1 as the byte the
// font shows), Enter, Backspace, Esc, Tab, and F1..F10 and the cursor-block
// keys as a zero byte and the PC key code. Empty for every other key, and for
// characters typed with Ctrl or the Meta key (the browser's shortcuts);
// Ctrl with Alt is AltGr on some systems and types its character.
std::string webKeyText(std::string_view key, bool ctrl, bool alt, bool meta);
}  // namespace qv
