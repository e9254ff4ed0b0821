#include "platform/headless_platform.h"

#include "platform/disk_files.h"
#include "platform/service_error.h"

namespace qv {

HeadlessPlatform::HeadlessPlatform(std::unique_ptr<FileService> files, HeadlessOptions options)
    : files_(files ? std::move(files) : makeDiskFileService(defaultFileLocations())),
      realClock_(options.realClock),
      recordTones_(options.recordTones),
      exitSignals_(options.exitSignals),
      random_(activeClock()) {}

std::string HeadlessPlatform::readKey() {
  keepAlive();
  input_.dropClicksAhead();
  if (std::optional<std::string> key = input_.takeKey()) return *key;
  if (stream_) {
    if (std::optional<std::string> key = stream_->next()) return *key;
  }
  throw ProgramExit{};
}

std::string HeadlessPlatform::readKeyDuringSearch() {
  keepAlive();
  if (searchKeys_.empty()) return "";
  std::string key = std::move(searchKeys_.front());
  searchKeys_.pop_front();
  return key;
}

void HeadlessPlatform::keepAlive() {
  if (exitSignals_ && exitSignals_->received()) throw ProgramExit{};
}

void HeadlessPlatform::tone(int frequency, double ticks) {
  if (recordTones_) tones_.push_back({frequency, ticks, false});
}

void HeadlessPlatform::beep() {
  if (recordTones_) tones_.push_back({kBeepFrequency, kBeepTicks, true});
}

void HeadlessPlatform::showStatus(const PlayerStatus& status) {
  if (!recordTones_) statuses_.clear();
  statuses_.push_back(status);
}

void HeadlessPlatform::queueKeys(std::string_view text) {
  for (const char c : text) input_.pushKey(std::string(1, c));
}

}  // namespace qv
