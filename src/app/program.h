// The game itself, on whatever platform it runs.
#pragma once

#include "game/game.h"
#include "platform/platform.h"

namespace qv {

// Runs the program until it ends and returns its exit status. Service errors
// (ServiceError) and the end of the input (ProgramExit) leave it as
// exceptions; runSession handles them.
int runProgram(Platform& platform, const GameOptions& options = {});

}  // namespace qv
