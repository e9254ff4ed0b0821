/*
 * Feeds scripted input to a program that runs without a window and keeps what it would have played
 * or shown. A pump returns, posts one more key from the stream, or ends the program by throwing
 * ProgramExit. The search's keys wait in a separate queue, so a search takes none that are meant
 * for ordinary key reads.
 */
#include "platform/headless_platform.h"

#include <limits>
#include <stdexcept>

#include "common/service_error.h"

namespace qv {
namespace {

std::unique_ptr<Clock> headlessClock(bool realClock) {
  if (realClock) return std::make_unique<SystemClock>();
  return std::make_unique<ManualClock>();
}

}  // namespace

// The base receives its clock first, so timeSource() can be asked here. The cast holds because the
// same realClock value made headlessClock choose a ManualClock.
HeadlessPlatform::HeadlessPlatform(std::unique_ptr<FileService> files, HeadlessOptions options)
    : Platform(std::move(files), headlessClock(options.realClock),
               std::numeric_limits<std::size_t>::max()),
      manualClock_(options.realClock ? nullptr : &static_cast<ManualClock&>(timeSource())),
      recordTones_(options.recordTones),
      exitSignals_(options.exitSignals) {}

ManualClock& HeadlessPlatform::clock() {
  if (!manualClock_) throw std::logic_error("the headless platform runs on the real clock");
  return *manualClock_;
}

void HeadlessPlatform::pumpEvents(PumpFor moment) {
  // A click read neither throws nor draws on the key stream.
  if (moment == PumpFor::ClickRead) return;
  if (exitSignals_ && exitSignals_->received()) throw ProgramExit{};
  if (moment != PumpFor::KeyRead || inputPending()) return;
  // The queue is used up: the stream's next key, or the end of the input.
  std::optional<std::string> key = stream_ ? stream_->next() : std::nullopt;
  if (!key) throw ProgramExit{};
  postKey(std::move(*key));
}

std::string HeadlessPlatform::takeKeyDuringSearch() {
  if (searchKeys_.empty()) return "";
  std::string key = std::move(searchKeys_.front());
  searchKeys_.pop_front();
  return key;
}

void HeadlessPlatform::toneAsked(const ToneRecord& tone) {
  if (recordTones_) tones_.push_back(tone);
}

void HeadlessPlatform::showStatus(const PlayerStatus& status) {
  Platform::showStatus(status);
  if (!recordTones_) statuses_.clear();
  statuses_.push_back(status);
}

void HeadlessPlatform::queueKeys(std::string_view text) {
  for (const char c : text) postKey(std::string(1, c));
}

}  // namespace qv
