/*
 * Turns the arguments of a game start into PlayOptions and passes on the part that the game itself
 * needs. Each argument is read once from left to right, and the first bad one ends the parse with
 * a message. Conflicts between options are checked after the loop, so their order does not matter.
 */
#include <ostream>

#include "app/play_modes.h"
#include "common/cli_support.h"
#include "platform/disk_files.h"

namespace qv {

std::optional<PlayOptions> parsePlayOptions(const std::vector<std::string>& args,
                                            std::ostream& err) {
  PlayOptions options;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--square-pixels") {
      options.squarePixels = true;
    } else if (arg == "--full-screen") {
      options.fullScreen = true;
    } else if (arg == "--classic") {
      options.classic = true;
    } else if (arg == "--screenshot" || arg == "--screen-text" || arg == "--pgn") {
      // An empty name is refused because an empty string in PlayOptions means that no file was
      // asked for.
      if (i + 1 == args.size() || args[i + 1].empty()) {
        err << "quorvantel: " << shownArgument(arg) << " needs a file name\n";
        return std::nullopt;
      }
      std::string& file = arg == "--screenshot"    ? options.screenshot
                          : arg == "--screen-text" ? options.screenText
                                                   : options.pgnFile;
      // Steps over the file name so that the loop does not read it as an option. When an option is
      // repeated, the last name wins.
      file = args[++i];
    } else {
      err << "quorvantel: unknown option '" << shownArgument(arg) << "' (see quorvantel --help)\n";
      return std::nullopt;
    }
  }
  // The page files are written one after the other, so with a shared file the text would replace
  // the picture.
  if (!options.screenshot.empty() && !options.screenText.empty() &&
      sameFile(options.screenshot, options.screenText)) {
    err << "quorvantel: --screenshot '" << shownArgument(options.screenshot)
        << "' and --screen-text '" << shownArgument(options.screenText) << "' are the same file\n";
    return std::nullopt;
  }
  if (options.headless && (options.squarePixels || options.fullScreen)) {
    err << "quorvantel: --square-pixels and --full-screen apply to the window, not --headless\n";
    return std::nullopt;
  }
  return options;
}

GameOptions gameOptions(const PlayOptions& options) {
  GameOptions game;
  game.pgnFile = options.pgnFile;
  return game;
}

}  // namespace qv
