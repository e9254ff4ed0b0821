// What the page's keyboard and pointer events mean to the program: the key
// texts of browser key presses, and where on the page a click or tap lands.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace qv {

// The key text of a browser key press, from the event's `key` value (the
// character the keyboard layout gives, or the key's name) and its modifiers:
// a printable ASCII or Latin-1 character as its byte (Latin-1 as the byte the
// font shows), Enter, Backspace, Esc, Tab, and F1..F10 and the cursor-block
// keys as a zero byte and the PC key code. Empty for every other key, and for
// characters typed with Ctrl or the Meta key (the browser's shortcuts);
// Ctrl with Alt is AltGr on some systems and types its character.
std::string webKeyText(std::string_view key, bool ctrl, bool alt, bool meta);

// The page pixel under a point of the canvas, given in CSS pixels from the
// canvas's top-left corner with the canvas shown `width` by `height` CSS
// pixels; none outside the canvas or when it is not shown.
std::optional<PagePoint> pagePointOnCanvas(double x, double y, double width, double height);

}  // namespace qv
