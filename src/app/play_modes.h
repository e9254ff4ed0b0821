// Starting the game: in a window, or headless with keys from a stream.
#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/page.h"

namespace qv {

struct PlayOptions {
  bool headless = false;
  bool squarePixels = false;
  bool fullScreen = false;
  // Written when the program ends, when not empty.
  std::string screenshot;
  std::string screenText;
};

// The options of a game start, or nothing after a message on `err`.
std::optional<PlayOptions> parsePlayOptions(const std::vector<std::string>& args,
                                            std::ostream& err);

// Writes the screenshot and the screen text the options ask for; false after
// a message on `err`.
bool writePageFiles(const Page& page, const PlayOptions& options, std::ostream& err);

// The game in a window. Exit status 0, or 1 after an error (on `err` and in a
// message box).
int runWindow(const PlayOptions& options, std::ostream& err);

// The game headless: each byte of `keys` a key, the real clock, files through
// `files` (the disk with the default data folders when null). A service error
// goes to `err` and onto row 25 of the page. The screenshot and the screen
// text are written when the program ends, however it ends.
int runHeadless(const PlayOptions& options, std::istream& keys, std::ostream& err,
                std::unique_ptr<FileService> files = nullptr);

}  // namespace qv
