/*
 * Hands the platform and options to runGame and returns its status.
 */
#include "app/program.h"

#include "game/game.h"

namespace qv {

int runProgram(Platform& platform, const GameOptions& options) {
  return runGame(platform, options);
}

}  // namespace qv
