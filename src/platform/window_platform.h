// The platform in a window on the desktop (SDL2): the page scaled up and kept
// sharp, keys from the keyboard, clicks and taps from the mouse and the
// touch screen, tones on the default audio device.
#pragma once

#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/exit_signals.h"
#include "platform/page.h"
#include "platform/platform.h"
#include "platform/random_source.h"

namespace qv {

struct WindowOptions {
  // Show the page's pixels square instead of in the 4:3 shape of an EGA
  // monitor.
  bool squarePixels = false;
  // Start in full screen (F11 or Alt+Enter switches at any time).
  bool fullScreen = false;
  // Once one of these arrives the window counts as closed (not owned; when
  // null, SDL's own handlers turn SIGINT and SIGTERM into a close).
  const ExitSignals* exitSignals = nullptr;
};

class WindowPlatform : public Platform {
 public:
  // Opens the window (a ServiceError when that cannot be done, for example
  // without a display: SDL's off-screen and console drivers do not count
  // unless SDL_VIDEODRIVER chose them) and the default audio device (without
  // one, tones are dropped, and audio is not even tried where the machine has
  // no sound device). Files through `files`, the disk with the default data
  // folders when null.
  explicit WindowPlatform(WindowOptions options, std::unique_ptr<FileService> files = nullptr);
  ~WindowPlatform() override;

  Page& page() override { return page_; }

  // Both reads handle the window's events and show the page when it changed
  // (at most about 60 times a second). They throw ProgramExit once the window
  // has been closed. readKey waits a few milliseconds for an event when no key
  // is pending, so that a polling loop does not keep a core busy;
  // readKeyDuringSearch never waits. Keys and clicks come in the order they
  // arrived; a key read drops the clicks left before it (InputQueue), so
  // clicks while the engine thinks are dropped like its keys.
  std::string readKey() override;
  std::string readKeyDuringSearch() override;
  // A left-button press or a touch on the page (not on the black bars), in
  // page pixels, when it is the next input. Handles the window's events
  // without waiting; throws ProgramExit like the key reads.
  std::optional<PagePoint> readClick() override;
  void keepAlive() override;

  void tone(int frequency, double ticks) override;
  void beep() override;

  double secondsSinceMidnight() override { return clock_.secondsSinceMidnight(); }
  double monotonicSeconds() override { return clock_.monotonicSeconds(); }
  std::string dateText() override { return clock_.dateText(); }
  std::string timeText() override { return clock_.timeText(); }

  RandomSource& random() override { return random_; }
  FileService& files() override { return *files_; }

  // Shows the page now.
  void present();
  // Shows an error in a box over the page and waits until a key or a click
  // closes it, the window is closed or an exit signal arrives.
  void showError(const std::string& message);
  // Whether tones reach an audio device.
  bool hasAudio() const;

 private:
  struct Devices;

  Page page_;
  std::unique_ptr<FileService> files_;
  SystemClock clock_;
  ClockSeededRandom random_{clock_};
  std::unique_ptr<Devices> devices_;
};

}  // namespace qv
