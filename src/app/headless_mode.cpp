#include <algorithm>
#include <istream>
#include <ostream>

#include "app/play_modes.h"
#include "app/program_session.h"
#include "platform/ega_palette.h"
#include "platform/headless_platform.h"

namespace qv {

int runHeadless(const PlayOptions& options, std::istream& keys, std::ostream& err,
                std::unique_ptr<FileService> files, const ExitSignals* exitSignals) {
  HeadlessPlatform platform(
      std::move(files),
      HeadlessOptions{.realClock = true, .recordTones = false, .exitSignals = exitSignals});
  platform.setKeyStream(keys);
  Page& page = platform.page();
  const int status =
      runSession(platform, gameOptions(options), err, [&page](const std::string& message) {
        page.setTextColor(color::kLightRed);
        page.locate(TextScreen::kRows, 1);
        page.print(message.substr(0, TextScreen::kColumns), false);
      });
  return writePageFiles(page, options, err) ? status : std::max(status, 1);
}

}  // namespace qv
