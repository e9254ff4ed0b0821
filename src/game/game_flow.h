// How a game ends or is abandoned.
#pragma once

namespace qv {

// What a run of the game came to.
enum class GameExit {
  Finished,  // the final wait after a checkmate is over
  Quit,      // QUIT
  Restart,   // Esc: the program starts afresh
};

// Leaves the current pass from deep inside an input field or a command:
// NEW abandons the game for a new one, Esc restarts the program, QUIT ends it.
struct GameInterrupt {
  enum class Kind { NewGame, Restart, Quit };
  Kind kind;
};

}  // namespace qv
