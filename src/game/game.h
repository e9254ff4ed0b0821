// One game of the program from start-up on: the loop that alternates the
// user's move (or command) and the engine's answer until a checkmate, with
// everything it owns: the position, the move lists, the history, the engine,
// the book, the screen state and the log.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "board/board.h"
#include "book/book_database.h"
#include "game/game_control.h"
#include "game/game_flow.h"
#include "game/game_log.h"
#include "game/history.h"
#include "game/line_editor.h"
#include "game/typed_move.h"
#include "platform/platform.h"
#include "search/engine.h"
#include "ui/ui_state.h"

namespace qv {

class Game {
 public:
  explicit Game(Platform& platform);

  // startUp, then new games until the program ends or Esc restarts it.
  // Service errors and ProgramExit (the window closed, the scripted keys
  // used up) pass through.
  GameExit run();

  // For tests: the state as it stands.
  const GameControl& control() const { return control_; }
  // `board`: the working position, with king squares and check flags.
  const Position& board() const { return board_; }
  const Board& savedBoard() const { return savedBoard_; }
  const MoveHistory& history() const { return history_; }
  const MoveList& whiteMoves() const { return whiteMoves_; }
  const MoveList& blackMoves() const { return blackMoves_; }
  // Evaluations of the last engine turn (0 for a book move).
  std::uint64_t lastNodeCount() const { return nodeCount_; }

 private:
  // Start-up and the loop (game.cpp).
  void startUp();
  void newGame();
  void gameLoop();
  void saveBoard() { savedBoard_ = board_.board; }
  void restoreBoard() { board_.board = savedBoard_; }
  void applyListMove();
  void drawBoard();
  void finalWait();
  void testGameEnd();
  MoveList& listOf(int side) { return side == kWhite ? whiteMoves_ : blackMoves_; }

  // The user's turn (user_turn.cpp).
  void readUserMove();
  void askPromotion();
  void responseTimeDialogue();
  // A question on rows 15 and 16 of the blanked panel, answered in `field`
  // until `accept` takes the answer (700 Hz for each refused one).
  std::string askOnPanel(std::string_view question, std::string_view prompt, InputField field,
                         const std::function<bool(const std::string&)>& accept);

  // The commands that replace the position.
  bool importPosition();  // position_import.cpp; false when FEN.IN could not be read
  void takeBack();        // take_back.cpp
  void runBenchmark();    // benchmark.cpp

  // The engine's turn (engine_turn.cpp).
  void engineTurn();
  void playBookMove(const Move& move, double searchStartTime);
  void playSearchedMove(const Move& move, double searchStartTime);

  Platform& platform_;
  GameControl control_;
  Position board_;
  Board savedBoard_;
  MoveList whiteMoves_;
  MoveList blackMoves_;
  MoveHistory history_;
  Move currentMove_;
  TypedMove typed_;
  int promotionChoice_ = 0;
  // Evaluations of the last engine turn (0 for a book move).
  std::uint64_t nodeCount_ = 0;
  // The panel rows a notice takes (notice_line.h), 0 for none.
  int noticeRows_ = 0;
  Engine engine_;
  BookState book_;
  UiState ui_;
  GameLog log_;
};

// Told of each game of the program before it runs, and given nullptr once it
// has ended (a test's platform looks at the game it plays).
using GameWatch = std::function<void(const Game*)>;

// The program: a game from start-up, and after Esc a fresh one with every
// value cleared, until QUIT or the end of the final wait. Returns the exit
// status, 0. Service errors and ProgramExit pass through.
int runGame(Platform& platform, const GameWatch& watch = {});

}  // namespace qv
