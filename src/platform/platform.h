// Everything the program asks of the machine: the page, the keyboard and the
// pointer, tones, the clock, random numbers and files.
//
// Platform is the one base of the three back ends (the window, the web page,
// the headless mode) and does all that they share: it owns the page, the
// clock, the random source, the file service and the queue of keys, clicks
// and drags, follows the pointer, turns the page and the marks over its board
// into the pixels shown, a tone into samples, and holds the player's status
// until it is shown. A back end only takes in its events (pumpEvents, posting
// them with postKey and the pointer calls), puts the pixels on its screen
// (showFrame), shows the status (statusShown) and plays the samples
// (queueSamples). Nothing outside platform/ sees how.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "page/page.h"
#include "platform/board_marks.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/input_queue.h"
#include "platform/player_status.h"
#include "platform/pointer_tracker.h"
#include "platform/random_source.h"
#include "platform/tone_wave.h"
#include "platform/window_layout.h"

namespace qv {

// One tone as the program asked for it; the beep is 800 Hz for a quarter of
// a second (4.55 ticks) with `beep` set.
struct ToneRecord {
  int frequency = 0;
  double ticks = 0;
  bool beep = false;

  bool operator==(const ToneRecord&) const = default;
};

class Platform {
 public:
  virtual ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  // The page and its text grid.
  Page& page() { return page_; }
  const Page& page() const { return page_; }

  // Keyboard reads that never wait long: the empty text when no key is
  // pending, else the key's character, or a zero byte and the key code for
  // function and cursor keys. Enter is "\r" (13), Backspace "\b" (8), Esc
  // "\x1b" (27). The clicks left before the key are dropped: a reader of keys
  // alone does not want them. A read may throw ProgramExit when the window
  // has been closed.
  std::string readKey();
  // The key read of the search's stop test; clicks while the engine thinks
  // go the way of its keys. In the headless mode scripted keys are never
  // taken here, so a script can type ahead of the engine.
  std::string readKeyDuringSearch();
  // A click, tap or drag on the page, in page pixels, when it is the next
  // input; none otherwise. Never waits.
  std::optional<PointerGesture> readPointer();
  // The press on the page held now (a button or a finger down), if any.
  std::optional<PointerHold> pointerHold() const { return pointer_.hold(); }
  // Lets the back end handle its events and show the page without taking a
  // key, so it stays live through long work between key reads (the search
  // calls it while it thinks). Cheap enough to call often: a back end does
  // its work at most every few milliseconds. May throw ProgramExit like a key
  // read.
  void keepAlive();
  // True once the input has ended with no key left in it: the headless
  // mode's key stream. Never waits and takes no key. The game asks it where
  // it plays on without reading keys (AUTO), so that the end of the input
  // ends the program there as it does at a key read. The window's input never
  // ends this way (closing it is a ProgramExit).
  virtual bool inputEnded() { return false; }

  // A tone of a frequency for a number of clock ticks (18.2 per second),
  // queued so the program does not wait for it; and the standard beep
  // (800 Hz for a quarter of a second).
  void tone(int frequency, double ticks);
  void beep();

  // The time of day in seconds since midnight, with hundredths.
  double secondsSinceMidnight() { return clock_->secondsSinceMidnight(); }
  // A clock that never goes back, in seconds, for measuring elapsed time.
  double monotonicSeconds() { return clock_->monotonicSeconds(); }
  // The date as mm-dd-yyyy and the time of day as hh:mm:ss (rounded to the
  // nearest second).
  std::string dateText() { return clock_->dateText(); }
  std::string timeText() { return clock_->timeText(); }

  RandomSource& random() { return random_; }
  FileService& files() { return *files_; }

  // Shows the page now.
  void present();

  // The marks to draw over the board from now on (none: the page alone).
  // The page itself never holds them; the frame shown gets them unless the
  // platform is classic.
  void showMarks(const BoardMarks& marks);
  const BoardMarks& marks() const { return marks_; }
  // The page alone, without marks (the original's look), or the marks
  // again.
  void setClassic(bool classic);
  bool classic() const { return classic_; }
  // The player's status as it now stands; the back end shows it with its
  // next frame (statusShown).
  virtual void showStatus(const PlayerStatus& status);
  // A game that replaces the one in progress begins (called before its
  // files are written), so that the web page keeps the previous game apart.
  virtual void gameStarted() {}
  // Shows a message that ends the program: by default on row 25 of the page
  // in light red (cut to the row); the window puts it in a box.
  virtual void showError(const std::string& message);

 protected:
  // Keys and clicks a back end keeps for the program before it drops what
  // comes next.
  static constexpr std::size_t kInputBufferSize = 64;

  // Files through `files` (the disk with the default data folders when
  // null), the time from `clock`, which seeds the random source too.
  Platform(std::unique_ptr<FileService> files, std::unique_ptr<Clock> clock,
           std::size_t inputCapacity = kInputBufferSize);

  // What a read asks of pumpEvents.
  enum class PumpFor {
    // A key read: may wait a few milliseconds when no input is queued, so
    // that a polling loop does not keep a core busy.
    KeyRead,
    // A click read: never waits.
    ClickRead,
    // keepAlive and the search's key read: never waits, and does its work
    // at most every few milliseconds.
    KeepAlive,
  };
  // Takes in the back end's events, posting keys and clicks, and shows the
  // page when it is due; throws ProgramExit once the window has been closed.
  virtual void pumpEvents(PumpFor moment) = 0;
  // Puts the frame (the page's pixels, four bytes each: red, green, blue and
  // alpha, row by row from the top, with the marks over the board) on the
  // screen; `changed` is false when it is the one shown last.
  virtual void showFrame(std::span<const std::uint8_t> rgba, bool changed) = 0;
  // Shows the player's status, after a frame, when it changed.
  virtual void statusShown(const PlayerStatus& /*status*/) {}

  // Where tones go: the samples a second of the audio output (0 when there
  // is none, and tones are dropped) and the seconds of sound still queued.
  struct AudioOutput {
    int sampleRate = 0;
    double queuedSeconds = 0;
  };
  virtual AudioOutput audioOutput() { return {}; }
  // Plays mono 16-bit samples after those queued before.
  virtual void queueSamples(std::span<const std::int16_t> /*samples*/) {}
  // Every tone as asked for, before it is played (the headless mode records
  // them).
  virtual void toneAsked(const ToneRecord& /*tone*/) {}

  // The key that readKeyDuringSearch returns once the events are in: by
  // default the next queued key, the clicks before it dropped.
  virtual std::string takeKeyDuringSearch();

  // The back end's input, in the order it came.
  void postKey(std::string key) { input_.pushKey(std::move(key)); }
  void postClick(PagePoint point) { input_.pushClick(point); }
  void postPointer(const PointerGesture& gesture) { input_.pushPointer(gesture); }
  // A button or finger (`source`) pressed, moved and released on the page,
  // or the press held dropped: the release posts the click or drag.
  void pointerPressed(PagePoint point, std::int64_t source = 0);
  void pointerMoved(PagePoint point, std::int64_t source = 0);
  void pointerReleased(PagePoint point, std::int64_t source = 0);
  void pointerCancelled();
  // The same from a point of the back end's drawing area, where the page
  // stands at `page` in it: a press counts only on the page (none on the
  // black bars), a move or release of a press follows it off the page to the
  // nearest page pixel.
  void pointerAt(PointerPhase phase, const PixelRect& page, double x, double y,
                 std::int64_t source);
  bool inputPending() const { return !input_.empty(); }
  std::size_t inputSize() const { return input_.size(); }

  // Whether the page, its marks or the status changed since they were last
  // shown.
  bool pageChanged() const {
    return page_.version() != shownVersion_ || marksChanged_ || statusPending_;
  }
  // Shows another page than the program's (the window's error box goes on a
  // copy); the next present shows the program's page again.
  void presentPage(const Page& page);

  Clock& timeSource() { return *clock_; }
  ClockSeededRandom& seededRandom() { return random_; }

 private:
  // A tone to the record hook and, where there is sound, as samples.
  void sound(const ToneRecord& tone);
  // The frame of a page: its pixels in the palette's colours, and the
  // marks over them when asked for.
  void paintFrame(const Page& page, bool withMarks);

  Page page_;
  std::unique_ptr<FileService> files_;
  std::unique_ptr<Clock> clock_;
  ClockSeededRandom random_;
  InputQueue input_;
  std::vector<std::uint8_t> frame_;
  std::uint64_t shownVersion_;
  PointerTracker pointer_;
  BoardMarks marks_;
  bool marksChanged_ = false;
  bool classic_ = false;
  StatusMailbox status_;
  bool statusPending_ = false;
};

}  // namespace qv
