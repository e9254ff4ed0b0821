/*
 * Stands between the program and a back end: reads let pumpEvents fill the input queue before they
 * take from it, and pointer calls pass through the tracker, which gives a gesture at the release.
 * Changes to the page, marks and status are only noted when made; present turns them into a frame,
 * clears the notes and then hands over the status. Tones skip that path and go to the back end as
 * samples at once.
 */
#include "platform/platform.h"

#include "page/ega_palette.h"
#include "platform/disk_files.h"
#include "platform/mark_overlay.h"

namespace qv {
namespace {

// A back end whose queue holds more than this much sound takes no more
// tones, so that a burst of them does not go on sounding for long.
constexpr double kMaxQueuedSeconds = 2.0;
constexpr std::int16_t kToneAmplitude = 5000;

// Stands for a version no page is expected to have, so comparing with it forces a repaint at the
// first present and after presentPage.
constexpr std::uint64_t kNothingShown = ~std::uint64_t{0};

}  // namespace

// random_ keeps a reference to *clock_, so clock_ must stay declared before random_ in the class,
// and `clock` must not be null.
Platform::Platform(std::unique_ptr<FileService> files, std::unique_ptr<Clock> clock,
                   std::size_t inputCapacity)
    : files_(files ? std::move(files) : makeDiskFileService(defaultFileLocations())),
      clock_(std::move(clock)),
      random_(*clock_),
      input_(inputCapacity),
      shownVersion_(kNothingShown) {}

Platform::~Platform() = default;

std::string Platform::readKey() {
  // Clicks the caller left before this read are not wanted; those arriving
  // now wait for the next readPointer.
  input_.dropClicksAhead();
  pumpEvents(PumpFor::KeyRead);
  return input_.takeKey().value_or("");
}

std::string Platform::readKeyDuringSearch() {
  keepAlive();
  return takeKeyDuringSearch();
}

// The clicks are dropped after the events are in, the reverse of readKey, so a click that arrived
// during this very pump goes too.
std::string Platform::takeKeyDuringSearch() {
  input_.dropClicksAhead();
  return input_.takeKey().value_or("");
}

std::optional<PointerGesture> Platform::readPointer() {
  pumpEvents(PumpFor::ClickRead);
  return input_.takePointer();
}

void Platform::pointerPressed(PagePoint point, std::int64_t source) {
  pointer_.press(point, source);
}

void Platform::pointerMoved(PagePoint point, std::int64_t source) {
  pointer_.move(point, source);
}

void Platform::pointerReleased(PagePoint point, std::int64_t source) {
  if (const std::optional<PointerGesture> gesture = pointer_.release(point, source)) {
    input_.pushPointer(*gesture);
  }
}

void Platform::pointerCancelled() {
  pointer_.cancel();
}

// A press off the page starts no hold, so the moves and release that follow it find nothing to act
// on, even when they pass over the page.
void Platform::pointerAt(PointerPhase phase, const PixelRect& page, double x, double y,
                         std::int64_t source) {
  switch (phase) {
    case PointerPhase::Press:
      if (const std::optional<PagePoint> point = pagePointAt(page, x, y)) {
        pointerPressed(*point, source);
      }
      break;
    case PointerPhase::Move:
      pointerMoved(pagePointNear(page, x, y), source);
      break;
    case PointerPhase::Release:
      pointerReleased(pagePointNear(page, x, y), source);
      break;
    case PointerPhase::Cancel:
      pointerCancelled();
      break;
  }
}

void Platform::showMarks(const BoardMarks& marks) {
  // Equal marks leave the flag alone, so a caller may repeat them without causing a repaint.
  if (marks == marks_) return;
  marks_ = marks;
  marksChanged_ = true;
}

void Platform::setClassic(bool classic) {
  if (classic == classic_) return;
  classic_ = classic;
  marksChanged_ = true;
}

void Platform::showStatus(const PlayerStatus& status) {
  status_.post(status);
  // Makes pageChanged true though no pixel differs, since the status is handed over only by
  // present.
  statusPending_ = true;
}

void Platform::keepAlive() {
  pumpEvents(PumpFor::KeepAlive);
}

void Platform::tone(int frequency, double ticks) {
  sound({frequency, ticks, false});
}

void Platform::beep() {
  sound({kBeepFrequency, kBeepTicks, true});
}

void Platform::sound(const ToneRecord& tone) {
  // Comes before the checks below, so a back end without sound still learns of every tone.
  toneAsked(tone);
  const AudioOutput audio = audioOutput();
  // The limit looks at what is already queued, not at what this tone adds: at exactly 2.0 seconds
  // the tone is still taken.
  if (audio.sampleRate <= 0 || audio.queuedSeconds > kMaxQueuedSeconds) return;
  // The beep's 4.55 ticks at 18.2 a second last 0.25 seconds, so at 48000 samples a second it
  // comes to about 12000 samples.
  const std::vector<std::int16_t> samples =
      squareWave(tone.frequency, tone.ticks, audio.sampleRate, kToneAmplitude);
  if (!samples.empty()) queueSamples(samples);
}

void Platform::present() {
  const bool changed = page_.version() != shownVersion_ || marksChanged_;
  if (changed) {
    paintFrame(page_, !classic_);
    shownVersion_ = page_.version();
    marksChanged_ = false;
  }
  // Called even when nothing changed; frame_ then still holds the pixels painted last.
  showFrame(frame_, changed);
  // Cleared before statusShown runs, so a status posted from inside that call stays pending for
  // the next present.
  statusPending_ = false;
  if (std::optional<PlayerStatus> status = status_.take()) statusShown(*status);
}

void Platform::presentPage(const Page& page) {
  paintFrame(page, false);
  // frame_ now holds another page's pixels. Without this, a present with an unchanged version
  // would pass them on as the program's page.
  shownVersion_ = kNothingShown;
  showFrame(frame_, true);
}

void Platform::paintFrame(const Page& page, bool withMarks) {
  const std::vector<std::uint8_t>& pixels = page.pixels();
  frame_.resize(pixels.size() * 4);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    // The mask keeps the index within 0 to 15. Pixel i fills bytes 4i to 4i + 3, so pixel 2 fills
    // bytes 8 to 11.
    const Rgb& c = kEgaPalette[pixels[i] & 15];
    frame_[4 * i] = c.red;
    frame_[4 * i + 1] = c.green;
    frame_[4 * i + 2] = c.blue;
    frame_[4 * i + 3] = 255;
  }
  if (withMarks) drawMarks(marks_, frame_);
}

// Only writes to the page; the message is seen once the page is next presented.
void Platform::showError(const std::string& message) {
  page_.setTextColor(color::kLightRed);
  page_.locate(TextScreen::kRows, 1);
  page_.print(message.substr(0, TextScreen::kColumns), false);
}

}  // namespace qv
