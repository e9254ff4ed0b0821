// The platform without a window, for tests and scripting: the page in memory,
// keys and clicks from a script, a clock the test sets, and every tone
// recorded (unless told not to).
#pragma once

#include <deque>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/exit_signals.h"
#include "platform/platform.h"
#include "platform/stream_keys.h"

namespace qv {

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

// Key reads take the queued keys first, then the key stream. When both are
// used up the input has ended: ProgramExit, as if the window had been closed.
// An empty queued key reads as "no key pending" once. The search's key read
// takes only the keys queued with queueSearchKey. Key reads and keep-alives
// throw ProgramExit once an exit signal has arrived. Nothing is shown: the
// marks and the statuses are kept for tests, and the page (with its
// screenshot) stays the page alone.
class HeadlessPlatform : public Platform {
 public:
  // Files through `files` (the disk with the default data folders when null).
  explicit HeadlessPlatform(std::unique_ptr<FileService> files = nullptr,
                            HeadlessOptions options = {});

  // No key queued, and the key stream (when there is one) has ended with no
  // key left in it. Without a key stream the queued keys are a script that a
  // test reads out as it likes: that input never ends here.
  bool inputEnded() override { return !inputPending() && stream_ && stream_->ended(); }

  // Scripting.
  void queueKey(std::string key) { postKey(std::move(key)); }
  // Each character of `text` as one key.
  void queueKeys(std::string_view text);
  // A click at a page point, after the keys and clicks queued before it.
  void queueClick(PagePoint point) { postClick(point); }
  // A drag from one page point to another, queued the same way.
  void queueDrag(PagePoint from, PagePoint to) { postPointer({from, to, true}); }
  // The pointer as a mouse moves it: pressed, moved, released (which queues
  // the click or drag), or the press dropped.
  void pressAt(PagePoint point) { pointerPressed(point); }
  void moveTo(PagePoint point) { pointerMoved(point); }
  void releaseAt(PagePoint point) { pointerReleased(point); }
  void dropPress() { pointerCancelled(); }
  void queueSearchKey(std::string key) { searchKeys_.push_back(std::move(key)); }
  // Keys read from `in` once the queue is empty (not owned).
  void setKeyStream(std::istream& in) { stream_.emplace(in); }
  // Keys and clicks still queued.
  std::size_t pendingKeys() const { return inputSize(); }

  // The hand-set clock of the time services (without realClock).
  ManualClock& clock();
  // Values random().next() returns first, in order.
  void scriptRandom(const std::vector<double>& values) { seededRandom().script(values); }

  const std::vector<ToneRecord>& tones() const { return tones_; }
  void clearTones() { tones_.clear(); }

  // Every status shown (the last one alone unless tones are recorded), and
  // the number of games begun.
  void showStatus(const PlayerStatus& status) override;
  void gameStarted() override { ++gamesStarted_; }
  const std::vector<PlayerStatus>& statuses() const { return statuses_; }
  void clearStatuses() { statuses_.clear(); }
  int gamesStarted() const { return gamesStarted_; }

 protected:
  void pumpEvents(PumpFor moment) override;
  void showFrame(std::span<const std::uint8_t>, bool) override {}
  void toneAsked(const ToneRecord& tone) override;
  std::string takeKeyDuringSearch() override;

 private:
  ManualClock* manualClock_;
  bool recordTones_;
  const ExitSignals* exitSignals_;
  std::deque<std::string> searchKeys_;
  std::optional<StreamKeys> stream_;
  std::vector<ToneRecord> tones_;
  std::vector<PlayerStatus> statuses_;
  int gamesStarted_ = 0;
};

}  // namespace qv
