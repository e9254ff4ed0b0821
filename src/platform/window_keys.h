// The key texts of the window's key presses.
#pragma once

#include <cstdint>
#include <string>

namespace qv {

// The text of a key press that has no character of its own: Enter (also the
// keypad's), Backspace, Esc, Tab, F1..F10 and the cursor-block keys (also on
// the keypad with Num Lock off) as a zero byte and the PC key code. Empty for
// every other key: printable keys come through the window's text input, which
// follows the keyboard layout. `keycode` is an SDL key code.
std::string keyPressText(std::int32_t keycode, bool numLock);

}  // namespace qv
