/*
 * Hands the platform to the game and returns its result unchanged.
 */
#include "app/program.h"

#include "game/game.h"

namespace qv {

int runProgram(Platform& platform) {
  return runGame(platform);
}

}  // namespace qv
