// One run of the program on a platform, with the ends it can come to.
#pragma once

#include <iosfwd>

#include "game/game.h"
#include "platform/platform.h"

namespace qv {

// Runs runProgram and returns the exit status: the program's own, 0 when the
// window was closed or the scripted input ended (ProgramExit), and 1 after a
// ServiceError, whose message goes to `err` and to the platform's showError.
int runSession(Platform& platform, const GameOptions& options, std::ostream& err);

}  // namespace qv
