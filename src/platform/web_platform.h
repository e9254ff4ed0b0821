// The platform in a web page (emscripten): the page drawn into the canvas of
// the page's index.html, keys and clicks from the page, tones through Web
// Audio, the book and the piece images from the page's data, CHESS.LOG kept
// in the browser's storage, FEN.IN from the page's text box.
//
// The program's loops stay as they are: the build uses emscripten's
// ASYNCIFY, and every wait for a key hands the browser its turn.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/platform.h"

namespace qv {

// Where the page keeps its files: the data packed into the page, and the
// working folder in memory, which the page fills with the files of the game
// to resume (CHESS.LOG, GAME.SAV, GAME.PGN) before the program starts and
// copies into the browser's storage after each write (docs/web-page.md).
inline constexpr const char* kWebDataDir = "/data";
inline constexpr const char* kWebWorkingDir = "/save";

class WebPlatform : public Platform {
 public:
  // Takes over the page's canvas, keyboard and pointer events.
  //
  // Key reads and keep-alives show the page when it changed and give the
  // browser its turn (so that it handles events and paints) at least once a
  // frame; a key read waits up to a frame for a key when none is pending, so
  // that a polling loop does not keep a core busy. No read ever throws
  // ProgramExit: a page is closed with its tab. Tones are queued after each
  // other through Web Audio, silent until the first key or click on the page
  // (browsers start sound only then). The clock is the browser's: the local
  // date and time, and performance.now() for elapsed time.
  WebPlatform();
  ~WebPlatform() override;

  // Shows an error on row 25 of the page and in the page's message line.
  void showError(const std::string& message) override;
  // Module.qvGameStarted.
  void gameStarted() override;
  // A pointer's event from one of the page's other views of the canvas, in
  // page pixels (phase 0 press, 1 move, 2 release, 3 cancel): the same as on
  // the canvas. A press off the page is dropped.
  void pointerFromView(int phase, PagePoint point);
  // Tells the page that the program has ended (it offers to start again).
  void showEnded();

 protected:
  void pumpEvents(PumpFor moment) override;
  // Draws a changed frame into the canvas, then calls Module.qvFrame.
  void showFrame(std::span<const std::uint8_t> rgba, bool changed) override;
  // Module.qvStatus with the status as JSON.
  void statusShown(const PlayerStatus& status) override;
  AudioOutput audioOutput() override;
  void queueSamples(std::span<const std::int16_t> samples) override;

 private:
  // The page's events as they come (keys, clicks, resizes) and the canvas's
  // size.
  struct Events;

  void yieldToBrowser(int waitMs);

  std::unique_ptr<Events> events_;
};

}  // namespace qv
