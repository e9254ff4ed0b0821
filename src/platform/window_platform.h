// The platform in a window on the desktop (SDL2): the page scaled up and kept
// sharp, keys from the keyboard, clicks and taps from the mouse and the
// touch screen, tones on the default audio device.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/exit_signals.h"
#include "platform/platform.h"

namespace qv {

struct WindowOptions {
  // Show the page's pixels square instead of in the 4:3 shape of an EGA
  // monitor.
  bool squarePixels = false;
  // Start in full screen (F11 or Alt+Enter switches at any time).
  bool fullScreen = false;
  // The page alone, without the marks over the board.
  bool classic = false;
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
  //
  // Every read handles the window's events and shows the page when it
  // changed (at most about 60 times a second), and throws ProgramExit once
  // the window has been closed. A key read waits a few milliseconds for an
  // event when no key is pending; the others never wait. A click or drag is
  // a left-button press or a touch that begins on the page (not on the black
  // bars) and its release, wherever it is. The title says the player's
  // status.
  explicit WindowPlatform(WindowOptions options, std::unique_ptr<FileService> files = nullptr);
  ~WindowPlatform() override;

  // Shows an error in a box over the page and waits until a key or a click
  // closes it, the window is closed or an exit signal arrives.
  void showError(const std::string& message) override;
  // Whether tones reach an audio device.
  bool hasAudio() const;

 protected:
  void pumpEvents(PumpFor moment) override;
  void showFrame(std::span<const std::uint8_t> rgba, bool changed) override;
  void statusShown(const PlayerStatus& status) override;
  AudioOutput audioOutput() override;
  void queueSamples(std::span<const std::int16_t> samples) override;

 private:
  // The window, its renderer and audio device, and the state of its events.
  struct Devices;

  std::unique_ptr<Devices> devices_;
};

}  // namespace qv
