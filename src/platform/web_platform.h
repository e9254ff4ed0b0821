// The platform in a web page (emscripten): the page drawn into the canvas of
// the page's index.html, keys and clicks from the page, tones through Web
// Audio, the book and the piece images from the page's data, CHESS.LOG kept
// in the browser's storage, FEN.IN from the page's text box.
//
// The program's loops stay as they are: the build uses emscripten's
// ASYNCIFY, and every wait for a key hands the browser its turn.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/clock.h"
#include "platform/page.h"
#include "platform/platform.h"
#include "platform/random_source.h"

namespace qv {

// Where the page keeps its files: the data packed into the page, and the
// working folder in the browser's storage (IndexedDB), mounted and loaded by
// the page before the program starts.
inline constexpr const char* kWebDataDir = "/data";
inline constexpr const char* kWebWorkingDir = "/save";
// The log of the last visit: CHESS.LOG as the page found it when it loaded,
// before the program recreates it.
inline constexpr const char* kWebLastLog = "LASTVISIT.LOG";

class WebPlatform : public Platform {
 public:
  // Takes over the page's canvas, keyboard and pointer events.
  WebPlatform();
  ~WebPlatform() override;

  Page& page() override { return page_; }

  // Both reads show the page when it changed and give the browser its turn
  // (so that it handles events and paints) at least once a frame; readKey
  // waits up to a frame for a key when none is pending, so that a polling
  // loop does not keep a core busy. Neither ever throws ProgramExit: a page
  // is closed with its tab.
  std::string readKey() override;
  std::string readKeyDuringSearch() override;
  std::optional<PagePoint> readClick() override;
  void keepAlive() override;

  // Queued after each other through Web Audio; silent until the first key or
  // click on the page (browsers start sound only then).
  void tone(int frequency, double ticks) override;
  void beep() override;

  // The browser's clock: the local date and time, and performance.now() for
  // elapsed time.
  double secondsSinceMidnight() override { return clock_.secondsSinceMidnight(); }
  double monotonicSeconds() override { return clock_.monotonicSeconds(); }
  std::string dateText() override { return clock_.dateText(); }
  std::string timeText() override { return clock_.timeText(); }

  RandomSource& random() override { return random_; }
  FileService& files() override { return *files_; }

  // Shows the page now.
  void present();
  // Shows an error on row 25 of the page and in the page's message line.
  void showError(const std::string& message);
  // Tells the page that the program has ended (it offers to start again).
  void showEnded();

 private:
  // The page's events as they come (keys, clicks, resizes) and what the
  // canvas shows.
  struct Events;

  void yieldToBrowser(int waitMs);

  Page page_;
  SystemClock clock_;
  ClockSeededRandom random_{clock_};
  std::unique_ptr<FileService> files_;
  std::unique_ptr<Events> events_;
};

}  // namespace qv
