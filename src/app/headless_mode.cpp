/*
 * Runs a session on a platform without a window, then writes the page files, also when the session
 * ended in a service error.
 */
#include <algorithm>
#include <istream>
#include <ostream>

#include "app/play_modes.h"
#include "app/program_session.h"
#include "platform/headless_platform.h"

namespace qv {

int runHeadless(const PlayOptions& options, std::istream& keys, std::ostream& err,
                std::unique_ptr<FileService> files, const ExitSignals* exitSignals) {
  HeadlessPlatform platform(
      std::move(files),
      HeadlessOptions{.realClock = true, .recordTones = false, .exitSignals = exitSignals});
  platform.setKeyStream(keys);
  const int status = runSession(platform, gameOptions(options), err);
  // A failed write turns status 0 into 1 but never lowers a higher status.
  return writePageFiles(platform.page(), options, err) ? status : std::max(status, 1);
}

}  // namespace qv
