// Everything the program asks of the machine: the page, the keyboard, tones,
// the clock, random numbers and files. The window and the headless mode each
// implement it; nothing outside platform/ sees how.
#pragma once

#include <optional>
#include <string>

#include "platform/files.h"
#include "platform/text_screen.h"

namespace qv {

// Tones are as long as a number of clock ticks, 18.2 to the second; the
// standard beep is 800 Hz for a quarter of a second.
inline constexpr double kTicksPerSecond = 18.2;
inline constexpr int kBeepFrequency = 800;
inline constexpr double kBeepTicks = kTicksPerSecond / 4;

// The 640x350 page of 16 colours with its text grid (platform/page.h); a Page
// is the program's TextScreen.
class Page;

// A uniform random generator reseeded from the time of day.
class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual void reseed() = 0;
  // Uniform in [0, 1).
  virtual double next() = 0;
};

// A point on the page in its own pixels: x 0..639, y 0..349.
struct PagePoint {
  int x = 0;
  int y = 0;

  bool operator==(const PagePoint&) const = default;
};

// A press on the page and its release: a click or tap where the pointer
// stayed put, a drag where it moved away from where it was pressed.
struct PointerGesture {
  PagePoint pressedAt;
  PagePoint releasedAt;
  bool dragged = false;

  bool operator==(const PointerGesture&) const = default;
};

// A click at a point: pressed and released there.
inline constexpr PointerGesture clickAt(PagePoint point) {
  return PointerGesture{point, point, false};
}

// A press on the page not yet released: where it was pressed, where the
// pointer is now, and whether it has moved far enough to be a drag.
struct PointerHold {
  PagePoint pressedAt;
  PagePoint at;
  bool dragging = false;

  bool operator==(const PointerHold&) const = default;
};

// What the back ends draw over the page (board_marks.h) and the player's
// status beside it (player_status.h).
struct BoardMarks;
struct PlayerStatus;

class Platform {
 public:
  virtual ~Platform() = default;

  // The page and its text grid.
  virtual Page& page() = 0;

  // Keyboard reads that never wait: the empty text when no key is pending,
  // else the key's character, or a zero byte and the key code for function
  // and cursor keys. Enter is "\r" (13), Backspace "\b" (8), Esc "\x1b" (27).
  // A read may throw ProgramExit when the window has been closed.
  virtual std::string readKey() = 0;
  // The key read of the search's stop test. In the headless mode scripted
  // keys are never taken here, so a script can type ahead of the engine.
  virtual std::string readKeyDuringSearch() = 0;
  // A click, tap or drag on the page not yet taken, in page pixels; none
  // when there is none. Never waits. Gestures that come while the engine
  // thinks go the way of its keys: the window drops them in
  // readKeyDuringSearch.
  virtual std::optional<PointerGesture> readPointer() {
    if (const std::optional<PagePoint> point = readClick()) return clickAt(*point);
    return std::nullopt;
  }
  // A click or tap alone, for a back end that knows no drags.
  virtual std::optional<PagePoint> readClick() { return std::nullopt; }
  // The press on the page being held now, if any.
  virtual std::optional<PointerHold> pointerHold() { return std::nullopt; }
  // Lets the window handle its events and show the page without taking a key,
  // so it stays live through long work between key reads (the search calls it
  // while it thinks). Cheap enough to call often: the window does its work
  // at most every few milliseconds. May throw ProgramExit like a key read.
  virtual void keepAlive() {}

  // A tone of a frequency for a number of clock ticks (18.2 per second),
  // queued so the program does not wait for it; and the standard beep
  // (800 Hz for a quarter of a second).
  virtual void tone(int frequency, double ticks) = 0;
  virtual void beep() = 0;

  // The time of day in seconds since midnight, with hundredths.
  virtual double secondsSinceMidnight() = 0;
  // A clock that never goes back, in seconds, for measuring elapsed time.
  virtual double monotonicSeconds() = 0;
  // The date as mm-dd-yyyy and the time of day as hh:mm:ss (rounded to the
  // nearest second).
  virtual std::string dateText() = 0;
  virtual std::string timeText() = 0;

  virtual RandomSource& random() = 0;
  virtual FileService& files() = 0;

  // The marks to draw over the board from now on (none: the page alone).
  // The page itself is not changed; a back end that shows no marks ignores
  // them.
  virtual void showMarks(const BoardMarks& marks) { static_cast<void>(marks); }
  // The player's status as it now stands, for the window's title and the
  // web page's status line.
  virtual void showStatus(const PlayerStatus& status) { static_cast<void>(status); }
  // A game that replaces the one in progress begins (called before its
  // files are written), so that the web page keeps the previous game apart.
  virtual void gameStarted() {}
};

}  // namespace qv
