// The platform without a window, for tests and scripting: the page in memory,
// keys and clicks from a script, a clock the test sets, and every tone
// recorded (unless told not to).
#pragma once

#include <deque>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/board_marks.h"
#include "platform/clock.h"
#include "platform/exit_signals.h"
#include "platform/input_queue.h"
#include "platform/page.h"
#include "platform/platform.h"
#include "platform/player_status.h"
#include "platform/random_source.h"
#include "platform/stream_keys.h"

namespace qv {

// One tone as the program asked for it; the beep is recorded as 800 Hz for
// a quarter of a second (4.55 ticks) with `beep` set.
struct ToneRecord {
  int frequency = 0;
  double ticks = 0;
  bool beep = false;

  bool operator==(const ToneRecord&) const = default;
};

struct HeadlessOptions {
  // The system's time of day instead of the hand-set clock().
  bool realClock = false;
  // Keep every tone for tones() and every status for statuses(). A long run
  // leaves this off: the records would grow for as long as it runs.
  bool recordTones = true;
  // Once one of these arrives, the next key read or keep-alive ends the
  // program as the end of the input does (not owned; none when null).
  const ExitSignals* exitSignals = nullptr;
};

class HeadlessPlatform : public Platform {
 public:
  // Files through `files` (the disk with the default data folders when null).
  explicit HeadlessPlatform(std::unique_ptr<FileService> files = nullptr,
                            HeadlessOptions options = {});

  Page& page() override { return page_; }

  // The next scripted key: the queued keys first, then the key stream. When
  // both are used up the input has ended: ProgramExit, as if the window had
  // been closed. An empty queued key reads as "no key pending" once. Queued
  // clicks before the key are dropped (InputQueue::dropClicksAhead).
  std::string readKey() override;
  // The queued click or drag when it is next in the script.
  std::optional<PointerGesture> readPointer() override { return input_.takePointer(); }
  // The hold set with holdPointer.
  std::optional<PointerHold> pointerHold() override { return hold_; }
  // Only the keys queued with queueSearchKey; "" when there are none.
  std::string readKeyDuringSearch() override;
  // Throws ProgramExit once an exit signal has arrived; so do both reads.
  void keepAlive() override;

  void tone(int frequency, double ticks) override;
  void beep() override;

  double secondsSinceMidnight() override { return activeClock().secondsSinceMidnight(); }
  double monotonicSeconds() override { return activeClock().monotonicSeconds(); }
  std::string dateText() override { return activeClock().dateText(); }
  std::string timeText() override { return activeClock().timeText(); }

  RandomSource& random() override { return random_; }
  FileService& files() override { return *files_; }

  // Kept for tests; the page (and its screenshot) never shows them.
  void showMarks(const BoardMarks& marks) override { marks_ = marks; }
  void showStatus(const PlayerStatus& status) override;
  void gameStarted() override { ++gamesStarted_; }

  // Scripting.
  void queueKey(std::string key) { input_.pushKey(std::move(key)); }
  // Each character of `text` as one key.
  void queueKeys(std::string_view text);
  // A click at a page point, after the keys and clicks queued before it.
  void queueClick(PagePoint point) { input_.pushClick(point); }
  // A drag from one page point to another, queued the same way.
  void queueDrag(PagePoint from, PagePoint to) { input_.pushPointer({from, to, true}); }
  // A press held from now on (none: released), as pointerHold reports it.
  void holdPointer(std::optional<PointerHold> hold) { hold_ = hold; }
  void queueSearchKey(std::string key) { searchKeys_.push_back(std::move(key)); }
  // Keys read from `in` once the queue is empty (not owned).
  void setKeyStream(std::istream& in) { stream_.emplace(in); }
  // Keys and clicks still queued.
  std::size_t pendingKeys() const { return input_.size(); }

  // The clock of the time services unless realClock was chosen.
  ManualClock& clock() { return manualClock_; }
  // Values random().next() returns first, in order.
  void scriptRandom(const std::vector<double>& values) { random_.script(values); }

  const std::vector<ToneRecord>& tones() const { return tones_; }
  void clearTones() { tones_.clear(); }

  // The marks last shown, every status shown (the last one alone unless
  // tones are recorded), and the number of games begun.
  const BoardMarks& marks() const { return marks_; }
  const std::vector<PlayerStatus>& statuses() const { return statuses_; }
  int gamesStarted() const { return gamesStarted_; }
  void statusesClear() { statuses_.clear(); }

 private:
  Clock& activeClock() {
    return realClock_ ? static_cast<Clock&>(systemClock_) : static_cast<Clock&>(manualClock_);
  }

  Page page_;
  std::unique_ptr<FileService> files_;
  bool realClock_;
  bool recordTones_;
  const ExitSignals* exitSignals_;
  ManualClock manualClock_;
  SystemClock systemClock_;
  ClockSeededRandom random_;
  InputQueue input_;
  std::deque<std::string> searchKeys_;
  std::optional<StreamKeys> stream_;
  std::vector<ToneRecord> tones_;
  std::optional<PointerHold> hold_;
  BoardMarks marks_;
  std::vector<PlayerStatus> statuses_;
  int gamesStarted_ = 0;
};

}  // namespace qv
