#include "game/game.h"

#include <memory>

#include "board/make_move.h"
#include "board/notation.h"
#include "common/service_error.h"
#include "game/game_end.h"
#include "page/ega_palette.h"
#include "page/page.h"
#include "ui/board_drawing.h"
#include "ui/piece_images.h"
#include "ui/screen_layout.h"

namespace qv {

Game::Game(Platform& platform) : platform_(platform), log_(platform.files()) {}

GameExit Game::run() {
  try {
    startUp();
    for (;;) {
      try {
        newGame();
        gameLoop();
        return GameExit::Finished;
      } catch (const GameInterrupt& interrupt) {
        if (interrupt.kind != GameInterrupt::Kind::NewGame) throw;
      }
    }
  } catch (const GameInterrupt& interrupt) {
    return interrupt.kind == GameInterrupt::Kind::Restart ? GameExit::Restart : GameExit::Quit;
  }
}

void Game::startUp() {
  log_.writeHeader(platform_.dateText(), platform_.timeText());
  control_.userSide = kWhite;
  control_.logEnabled = true;
  control_.boardFlipped = false;
  platform_.page().clear();
  loadPieceImages(platform_.files(), ui_);
  control_.time.timePerMove = 10;
  control_.time.movesPerHour = 3600 / 10;
}

void Game::newGame() {
  Page& page = platform_.page();
  page.setTextColor(color::kLightGrey);
  clearPanel(page, 5, 20, 24);
  savedBoard_ = startBoard();
  // Kept on purpose: a new game keeps the orientation and the TIME setting.
  control_.moveNumber = 0;
  control_.userSide = kWhite;
  control_.time.engineTimeUsed = 0.0f;
  control_.time.engineMoveCount = 0;
  restoreBoard();
  startHistory(history_, board_.board);
  drawBoard();
}

void Game::gameLoop() {
  for (;;) {
    platform_.tone(1500, 2);
    restoreBoard();
    testGameEnd();
    if (control_.gameOver) return finalWait();
    platform_.random().reseed();
    control_.chosenMoveIndex = 0;
    control_.applyMove = true;
    // Kept on purpose: AUTO cannot be switched off, as no key but the space bar is read.
    if (!control_.autoPlay) {
      readUserMove();
      // TEST can end the game with the benchmark's move.
      if (control_.gameOver) return finalWait();
    } else if (platform_.inputEnded()) {
      // The engine plays on without reading keys: the end of the input ends
      // the program here, as it does at a key read.
      throw ProgramExit{};
    }
    if (control_.inputLine == "FEN" || control_.inputLine == "BACK") control_.applyMove = false;
    if (control_.autoPlay) control_.userSide = otherSide(control_.userSide);
    if (!control_.applyMove) continue;

    // SWAP, GO and AUTO make no move: the entry has no move text.
    std::string madeMove;
    if (control_.chosenMoveIndex > 0) {
      applyListMove();
      appendHistory(history_, currentMove_);
      madeMove = moveText(currentMove_);
    }
    // Kept on purpose: the number counts passes, SWAP, GO and AUTO too, and BACK never lowers it.
    ++control_.moveNumber;
    if (control_.logEnabled) {
      log_.logMoveEntry(control_.moveNumber, control_.userSide == kBlack, madeMove, false);
    }
    saveBoard();
    drawBoard();
    testGameEnd();
    if (control_.gameOver) return finalWait();
    engineTurn();
  }
}

void Game::applyListMove() {
  const MoveRecord& entry = listOf(control_.userSide)[control_.chosenMoveIndex];
  currentMove_ = entry.move();
  makeMove(board_, currentMove_);
}

void Game::drawBoard() {
  qv::drawBoard(platform_.page(), ui_, savedBoard_, control_.boardFlipped);
}

void Game::testGameEnd() {
  const GameEndVerdict verdict = judgeGameEnd(board_, whiteMoves_, blackMoves_);
  control_.gameOver = verdict.gameOver;
  announceGameEnd(platform_, verdict);
}

// Kept on purpose: a checkmate ends the program after any key; a stalemate ends nothing.
void Game::finalWait() {
  // No prompt: the checkmate message stays on the screen until a key.
  while (platform_.readKey().empty()) {
  }
}

int runGame(Platform& platform, const GameWatch& watch) {
  for (;;) {
    const auto game = std::make_unique<Game>(platform);
    if (watch) watch(game.get());
    GameExit exit = GameExit::Finished;
    try {
      exit = game->run();
    } catch (...) {
      if (watch) watch(nullptr);
      throw;
    }
    if (watch) watch(nullptr);
    if (exit != GameExit::Restart) return 0;
  }
}

}  // namespace qv
