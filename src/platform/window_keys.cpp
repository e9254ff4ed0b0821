#include "platform/window_keys.h"

#include <SDL_keycode.h>

#include "platform/keys.h"

namespace qv {

std::string keyPressText(std::int32_t keycode, bool numLock) {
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
    case SDLK_HOME:
      return key::extended(key::kHome);
    case SDLK_UP:
      return key::extended(key::kUp);
    case SDLK_PAGEUP:
      return key::extended(key::kPageUp);
    case SDLK_LEFT:
      return key::extended(key::kLeft);
    case SDLK_RIGHT:
      return key::extended(key::kRight);
    case SDLK_END:
      return key::extended(key::kEnd);
    case SDLK_DOWN:
      return key::extended(key::kDown);
    case SDLK_PAGEDOWN:
      return key::extended(key::kPageDown);
    case SDLK_INSERT:
      return key::extended(key::kInsert);
    case SDLK_DELETE:
      return key::extended(key::kDelete);
    default:
      break;
  }
  // With Num Lock on the keypad types digits (through text input).
  if (!numLock) {
    switch (keycode) {
      case SDLK_KP_7:
        return key::extended(key::kHome);
      case SDLK_KP_8:
        return key::extended(key::kUp);
      case SDLK_KP_9:
        return key::extended(key::kPageUp);
      case SDLK_KP_4:
        return key::extended(key::kLeft);
      case SDLK_KP_6:
        return key::extended(key::kRight);
      case SDLK_KP_1:
        return key::extended(key::kEnd);
      case SDLK_KP_2:
        return key::extended(key::kDown);
      case SDLK_KP_3:
        return key::extended(key::kPageDown);
      case SDLK_KP_0:
        return key::extended(key::kInsert);
      case SDLK_KP_PERIOD:
        return key::extended(key::kDelete);
      default:
        break;
    }
  }
  return "";
}

}  // namespace qv
