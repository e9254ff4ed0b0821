/*
 * Plays one session in a window and reduces construction, play and the writing of the page files
 * to a single exit status.
 */
#include <memory>
#include <ostream>

#include "app/play_modes.h"
#include "app/program_session.h"
#include "common/service_error.h"
#include "platform/window_platform.h"

namespace qv {

int runWindow(const PlayOptions& options, std::ostream& err, const ExitSignals* exitSignals) {
  // Declared outside the try, which covers construction alone: a ServiceError from the session
  // itself passes to the caller.
  std::unique_ptr<WindowPlatform> platform;
  try {
    platform = std::make_unique<WindowPlatform>(WindowOptions{.squarePixels = options.squarePixels,
                                                              .fullScreen = options.fullScreen,
                                                              .classic = options.classic,
                                                              .exitSignals = exitSignals});
  } catch (const ServiceError& error) {
    err << "quorvantel: " << error.what() << "\n";
    return 1;
  }
  const int status = runSession(*platform, gameOptions(options), err);
  // Runs even after a session with nonzero status; a false result replaces that status with 1.
  return writePageFiles(platform->page(), options, err) ? status : 1;
}

}  // namespace qv
