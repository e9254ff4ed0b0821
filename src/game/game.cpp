#include "game/game.h"

#include <memory>

#include "board/attacks.h"
#include "board/make_move.h"
#include "board/notation.h"
#include "common/service_error.h"
#include "game/game_end.h"
#include "game/saved_game.h"
#include "page/ega_palette.h"
#include "page/page.h"
#include "ui/board_drawing.h"
#include "ui/piece_images.h"
#include "ui/screen_layout.h"

namespace qv {

Game::Game(Platform& platform, GameOptions options)
    : platform_(platform), options_(std::move(options)), log_(platform.files()) {}

GameExit Game::run() {
  try {
    bool resumed = options_.keepGame && options_.resume && resumeGame();
    if (!resumed) startUp();
    for (;;) {
      try {
        bool engineMovesFirst = false;
        if (resumed) {
          engineMovesFirst = resumeEngineFirst_;
          resumed = false;
        } else {
          newGame();
        }
        gameLoop(engineMovesFirst);
        return GameExit::Finished;
      } catch (const GameInterrupt& interrupt) {
        leaveGame();
        if (interrupt.kind != GameInterrupt::Kind::NewGame) throw;
        beginGame();
      }
    }
  } catch (const GameInterrupt& interrupt) {
    return interrupt.kind == GameInterrupt::Kind::Restart ? GameExit::Restart : GameExit::Quit;
  } catch (const ProgramExit&) {
    leaveGame();
    throw;
  }
}

void Game::startUp() {
  beginGame();
  log_.writeHeader(platform_.dateText(), platform_.timeText());
  control_.userSide = kWhite;
  control_.logEnabled = true;
  control_.boardFlipped = false;
  platform_.page().clear();
  loadPieceImages(platform_.files(), ui_);
  control_.time.timePerMove = 10;
  control_.time.movesPerHour = 3600 / 10;
}

bool Game::resumeGame() {
  FileService& files = platform_.files();
  std::optional<SavedGame> saved;
  try {
    if (!files.exists(kSavedGameFile, FileKind::Working)) return false;
    saved = readSavedGame(files.readTextLines(kSavedGameFile, FileKind::Working, kSavedGameLimit));
  } catch (const ServiceError&) {
    return false;
  }
  if (!saved) return false;
  // startUp without the log's header: CHESS.LOG goes on where it stood.
  control_.logEnabled = true;
  platform_.page().clear();
  loadPieceImages(files, ui_);
  control_.boardFlipped = saved->boardFlipped;
  control_.moveNumber = saved->moveNumber;
  control_.time = saved->time;
  history_ = saved->history;
  savedBoard_ = saved->savedBoard;
  restoreBoard();
  findKings(board_);
  startDate_ = saved->startDate;
  startTime_ = saved->startTime;
  // Auto-play stops: the player takes the colour to move.
  control_.autoPlay = false;
  control_.userSide = saved->autoPlay ? history_.sideToMove() : saved->userSide;
  resumeEngineFirst_ = saved->engineToMove && !saved->autoPlay;
  drawBoard();
  if (saved->outline) {
    platform_.page().setTextColor(color::kLightRed);
    outlineSquare(platform_.page(), saved->outline->x, saved->outline->y, control_.boardFlipped);
    outlined_ = saved->outline;
  }
  return true;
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

void Game::gameLoop(bool engineMovesFirst) {
  if (engineMovesFirst) {
    // The user's move of this pass was made before the game was resumed.
    restoreBoard();
    testGameEnd();
    if (control_.gameOver) return finalWait();
    platform_.random().reseed();
    engineTurn();
  }
  for (;;) {
    platform_.tone(1500, 2);
    restoreBoard();
    keepGame(false);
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
    keepGame(true);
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
  outlined_.reset();
  showAids();
}

void Game::outlineEngineMove() {
  platform_.page().setTextColor(color::kLightRed);
  outlineSquare(platform_.page(), currentMove_.toX, currentMove_.toY, control_.boardFlipped);
  outlined_ = BoardSquare{currentMove_.toX, currentMove_.toY};
}

void Game::testGameEnd() {
  const GameEndVerdict verdict = judgeGameEnd(board_, whiteMoves_, blackMoves_);
  control_.gameOver = verdict.gameOver;
  announceGameEnd(platform_, verdict);
}

// Kept on purpose: a checkmate ends the program after any key; a stalemate ends nothing.
void Game::finalWait() {
  leaveGame();
  reportStatus(PlayerStatus::Phase::Over);
  // No prompt: the checkmate message stays on the screen until a key.
  while (platform_.readKey().empty()) {
  }
}

int runGame(Platform& platform, const GameOptions& options, const GameWatch& watch) {
  // Only the first game resumes; Esc starts afresh.
  GameOptions gameOptions = options;
  gameOptions.resume = options.keepGame;
  for (;;) {
    const auto game = std::make_unique<Game>(platform, gameOptions);
    gameOptions.resume = false;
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
