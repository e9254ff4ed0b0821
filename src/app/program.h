// The game itself, on whatever platform it runs.
#pragma once

#include "platform/platform.h"

namespace qv {

// Runs the program until it ends and returns its exit status. Service errors
// (ServiceError) and the end of the input (ProgramExit) leave it as
// exceptions; runSession handles them.
int runProgram(Platform& platform);

}  // namespace qv
