// Starting the game: in a window, or headless with keys from a stream.
#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/game.h"
#include "page/page.h"
#include "platform/exit_signals.h"
#include "platform/files.h"

namespace qv {

struct PlayOptions {
  bool headless = false;
  bool squarePixels = false;
  bool fullScreen = false;
  // The page alone, without the marks over the board.
  bool classic = false;
  // Written when the program ends, when not empty.
  std::string screenshot;
  std::string screenText;
  // Each game appended here when it ends or is left, when not empty.
  std::string pgnFile;
};

// What the game keeps beside the page under these options.
GameOptions gameOptions(const PlayOptions& options);

// The options of a game start, or nothing after a message on `err`.
std::optional<PlayOptions> parsePlayOptions(const std::vector<std::string>& args,
                                            std::ostream& err);

// Writes the screenshot and the screen text the options ask for; false after
// a message on `err`.
bool writePageFiles(const Page& page, const PlayOptions& options, std::ostream& err);

// The game in a window. Exit status 0, or 1 after an error (on `err` and in a
// message box). One of `exitSignals` (when not null) ends it like closing the
// window, in every state, the message box included.
int runWindow(const PlayOptions& options, std::ostream& err,
              const ExitSignals* exitSignals = nullptr);

// The game headless: each byte of `keys` a key, the real clock, files through
// `files` (the disk with the default data folders when null). A service error
// goes to `err` and onto row 25 of the page. One of `exitSignals` ends it like
// the end of the input. The screenshot and the screen text are written when
// the program ends, however it ends. Tones are not kept.
int runHeadless(const PlayOptions& options, std::istream& keys, std::ostream& err,
                std::unique_ptr<FileService> files = nullptr,
                const ExitSignals* exitSignals = nullptr);

}  // namespace qv
