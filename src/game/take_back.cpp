// BACK: the last half-move taken back by replaying the game without it.
#include "game/game.h"

namespace qv {

void Game::takeBack() {
  if (!takeBackLastMove(history_, board_)) {
    platform_.beep();
    return;
  }
  control_.userSide = otherSide(control_.userSide);
  saveBoard();
  drawBoard();
}

}  // namespace qv
