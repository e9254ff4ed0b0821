/*
 * Turns an SDL key code into the key text the program reads, by a switch for control keys and
 * tables for the cursor block and keypad, with an empty result leaving the key to text input so
 * that a typed character is not delivered twice.
 */
#include "platform/window_keys.h"

#include <SDL_keycode.h>

#include <utility>

#include "platform/keys.h"

namespace qv {
namespace {

// Keys read as a zero byte and their PC key code.
constexpr std::pair<SDL_Keycode, int> kCursorKeys[] = {
    {SDLK_HOME, key::kHome},     {SDLK_UP, key::kUp},
    {SDLK_PAGEUP, key::kPageUp}, {SDLK_LEFT, key::kLeft},
    {SDLK_RIGHT, key::kRight},   {SDLK_END, key::kEnd},
    {SDLK_DOWN, key::kDown},     {SDLK_PAGEDOWN, key::kPageDown},
    {SDLK_INSERT, key::kInsert}, {SDLK_DELETE, key::kDelete},
};
// The keypad with Num Lock off; with it on, the keypad types digits (through
// text input).
constexpr std::pair<SDL_Keycode, int> kKeypadCursorKeys[] = {
    {SDLK_KP_7, key::kHome},        {SDLK_KP_8, key::kUp},       {SDLK_KP_9, key::kPageUp},
    {SDLK_KP_4, key::kLeft},        {SDLK_KP_6, key::kRight},    {SDLK_KP_1, key::kEnd},
    {SDLK_KP_2, key::kDown},        {SDLK_KP_3, key::kPageDown}, {SDLK_KP_0, key::kInsert},
    {SDLK_KP_PERIOD, key::kDelete},
};

}  // namespace

std::string keyPressText(std::int32_t keycode, bool numLock) {
  // SDL numbers F1 to F10 in sequence, so the offset carries over: F3 becomes key::kF1 + 2. F11
  // matches nothing below and ends as empty text.
  if (keycode >= SDLK_F1 && keycode <= SDLK_F10) return key::extended(key::kF1 + keycode - SDLK_F1);
  switch (keycode) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return std::string(key::kEnter);
    case SDLK_BACKSPACE:
      return std::string(key::kBackspace);
    case SDLK_ESCAPE:
      return std::string(key::kEsc);
    case SDLK_TAB:
      return std::string(key::kTab);
    default:
      break;
  }
  for (const auto& [sdl, code] : kCursorKeys) {
    if (keycode == sdl) return key::extended(code);
  }
  // With Num Lock on, a cursor key from here would arrive in addition to the digit.
  if (!numLock) {
    for (const auto& [sdl, code] : kKeypadCursorKeys) {
      if (keycode == sdl) return key::extended(code);
    }
  }
  return "";
}

}  // namespace qv
