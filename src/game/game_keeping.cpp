// What the game shows and keeps beside the page: the marks over the board,
// the player's status, GAME.SAV and GAME.PGN for the web page, and the PGN
// file of the games played.
#include <sstream>

#include "board/notation.h"
#include "game/game.h"
#include "game/game_record.h"
#include "game/saved_game.h"
#include "ui/board_aids.h"

namespace qv {
namespace {

std::vector<std::uint8_t> bytesOf(const std::string& text) {
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

// Splits at each newline and drops it; a closing newline adds no empty line, so "a\n\nb\n" gives
// "a", "" and "b".
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace

// Without a move field only the board and the last move are marked. The remembered text and hold
// are then cleared, so the next fieldShows works the marks out again even for the same text.
void Game::showAids(std::optional<std::string_view> moveField) {
  AidsState state;
  state.shownBoard = &savedBoard_;
  state.boardFlipped = control_.boardFlipped;
  if (!history_.moveHistory.empty()) state.lastMove = history_.moveHistory.back();
  if (moveField) {
    state.moveField = moveField;
    state.userSide = control_.userSide;
    state.userMoves = &listOf(control_.userSide);
    state.hold = aidsHold_;
  } else {
    aidsField_.reset();
    aidsHold_.reset();
  }
  // The platform passes over marks it already shows.
  platform_.showMarks(boardAids(state, ui_));
}

std::optional<std::string> Game::squareName(PagePoint point) {
  const std::optional<BoardSquare> square = squareAt(point, control_.boardFlipped);
  if (!square) return std::nullopt;
  return std::string(fileLetter[static_cast<std::size_t>(square->x)]) +
         std::string(rankDigit[static_cast<std::size_t>(square->y)]);
}

// A text that is not exactly two characters long, or names no square, answers false before the
// board is read.
bool Game::holdsUserPiece(const std::string& square) {
  const std::optional<BoardSquare> named = selectedSquare(square);
  if (!named || square.size() != 2) return false;
  return isUserPiece(savedBoard_(named->x, named->y), control_.userSide);
}

void Game::fieldShows(const std::string& text) {
  const std::optional<PointerHold> hold = platform_.pointerHold();
  // The move field calls this on every round of its waiting loop, so unchanged text and hold must
  // return early.
  if (aidsField_ == text && aidsHold_ == hold) return;
  aidsField_ = text;
  aidsHold_ = hold;
  showAids(text);
}

void Game::reportStatus(PlayerStatus::Phase phase) {
  phase_ = phase;
  ReportedGame game;
  game.history = &history_;
  game.savedBoard = &savedBoard_;
  game.userSide = control_.userSide;
  game.autoPlay = control_.autoPlay;
  game.phase = phase;
  game.depth = searchDepth_;
  game.searching = searchingMove_;
  PlayerStatus status = report_.status(game);
  // The status is worked out on each call but sent only when it differs from the last one shown.
  if (shownStatus_ && status == *shownStatus_) return;
  platform_.showStatus(status);
  shownStatus_ = std::move(status);
}

SavedGame Game::savedGame(bool engineToMove) const {
  SavedGame saved;
  saved.savedBoard = savedBoard_;
  saved.userSide = control_.userSide;
  saved.autoPlay = control_.autoPlay;
  saved.boardFlipped = control_.boardFlipped;
  saved.moveNumber = control_.moveNumber;
  saved.time = control_.time;
  saved.history = history_;
  saved.engineToMove = engineToMove;
  saved.outline = outlined_;
  saved.startDate = startDate_;
  saved.startTime = startTime_;
  return saved;
}

std::string Game::pgn() const {
  const bool userPlays = !control_.autoPlay;
  // The result is judged on savedBoard_ for the colour the history says is to move, so the two
  // must be in step. In auto-play neither colour is marked as the player's.
  return gamePgn(history_, positionResult(savedBoard_, history_.sideToMove()),
                 PgnPlayers{userPlays && control_.userSide == kWhite,
                            userPlays && control_.userSide == kBlack},
                 startDate_, startTime_);
}

void Game::keepGame(bool engineToMove) {
  if (!options_.keepGame) return;
  std::vector<std::string> lines = savedGameLines(savedGame(engineToMove));
  // Comparing the lines saves a rewrite when nothing changed. keptLines_ is set only after the
  // write, so a write that throws is tried again at the next call.
  if (lines == keptLines_) return;
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  platform_.files().writeBinaryFiles(
      {{kSavedGameFile, bytesOf(text)}, {kGamePgnFile, bytesOf(pgn())}});
  keptLines_ = std::move(lines);
}

void Game::leaveGame() {
  if (gameLeft_) return;
  // Set before the append, so a second call for the same game cannot add it twice, even if the
  // append throws. A game without a move is marked as left too, but nothing is written.
  gameLeft_ = true;
  if (options_.pgnFile.empty() || history_.moveHistory.empty()) return;
  platform_.files().appendTextLines(options_.pgnFile, linesOf(pgn()));
}

void Game::beginGame() {
  platform_.gameStarted();
  // Clearing the flag lets leaveGame append the new game when its turn comes.
  gameLeft_ = false;
  startDate_ = platform_.dateText();
  startTime_ = platform_.timeText();
}

}  // namespace qv
