// FEN: the position of FEN.IN's longest line becomes the game's, the start
// of a new take-back history, with the user to move.
#include <string>
#include <vector>

#include "board/attacks.h"
#include "common/service_error.h"
#include "game/fen_import.h"
#include "game/game.h"
#include "game/notice_line.h"
#include "page/page.h"

namespace qv {

bool Game::importPosition() {
  std::vector<std::string> lines;
  try {
    lines = platform_.files().readTextLines(kFenFileName, FileKind::Working, kFenFileLimit);
  } catch (const ServiceError& error) {
    // The game in progress stays: the command is refused like a wrong move,
    // with the reason on the panel.
    platform_.tone(500, 5);
    noticeRows_ = showNotice(platform_.page(), error.what());
    return false;
  }
  // The position replaces the game.
  leaveGame();
  beginGame();
  control_.userSide = importFenLine(longestLine(lines), board_.board);
  findKings(board_);
  saveBoard();
  startHistory(history_, board_.board, control_.userSide);
  drawBoard();
  return true;
}

}  // namespace qv
