// One game of the program from start-up on: the loop that alternates the
// user's move (or command) and the engine's answer until a checkmate, with
// everything it owns: the position, the move lists, the history, the engine,
// the book, the screen state and the log.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/board.h"
#include "book/book_database.h"
#include "game/game_control.h"
#include "game/game_flow.h"
#include "game/game_log.h"
#include "game/history.h"
#include "game/line_editor.h"
#include "game/player_report.h"
#include "game/typed_move.h"
#include "platform/platform.h"
#include "platform/player_status.h"
#include "search/engine.h"
#include "ui/board_drawing.h"
#include "ui/ui_state.h"

namespace qv {

struct SavedGame;

// What a game keeps of itself beyond CHESS.LOG.
struct GameOptions {
  // GAME.SAV and GAME.PGN rewritten in the working folder after every
  // change (the web page keeps them), and the game of GAME.SAV resumed at
  // start-up when `resume` is set too.
  bool keepGame = false;
  bool resume = false;
  // Each game appended to this PGN file when it ends or is left (NEW, Esc,
  // QUIT, FEN, TEST, the window closed); none when empty.
  std::string pgnFile;
};

inline constexpr const char* kGamePgnFile = "GAME.PGN";

class Game : private FieldBoard {
 public:
  explicit Game(Platform& platform, GameOptions options = {});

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
  // The game as GAME.SAV holds it, the engine to move or not.
  SavedGame savedGame(bool engineToMove) const;
  // The game as PGN.
  std::string pgn() const;

 private:
  // Start-up and the loop (game.cpp).
  void startUp();
  // startUp for the game of GAME.SAV; false (nothing changed) when there is
  // none that can be read.
  bool resumeGame();
  void newGame();
  // The passes; with `engineMovesFirst` the first begins at the engine's
  // turn (a resumed game whose user move was made).
  void gameLoop(bool engineMovesFirst = false);
  void saveBoard() { savedBoard_ = board_.board; }
  void restoreBoard() { board_.board = savedBoard_; }
  void applyListMove();
  void drawBoard();
  // The engine's move (currentMove_) outlined on its target square in light
  // red.
  void outlineEngineMove();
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

  // What the game shows and keeps beside the page (game_keeping.cpp): the
  // marks over the board (with the move field's text while it waits), the
  // player's status, GAME.SAV and GAME.PGN after a change, a game's PGN
  // appended to the PGN file when it is left, and a new game's start told to
  // the platform.
  void showAids(std::optional<std::string_view> moveField = std::nullopt);
  void reportStatus(PlayerStatus::Phase phase);
  void keepGame(bool engineToMove);
  void leaveGame();
  void beginGame();
  // FieldBoard: the move field's clicks and what it holds.
  std::optional<std::string> squareName(PagePoint point) override;
  bool holdsUserPiece(const std::string& square) override;
  void fieldShows(const std::string& text) override;

  // The engine's turn (engine_turn.cpp).
  void engineTurn();
  void playBookMove(const Move& move, double searchStartTime);
  void playSearchedMove(const Move& move, double searchStartTime);

  Platform& platform_;
  GameOptions options_;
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

  // Beside the page.
  // The square the engine's last move is outlined on, until the next redraw.
  std::optional<BoardSquare> outlined_;
  // A resumed game's first pass begins at the engine's turn.
  bool resumeEngineFirst_ = false;
  // When the game began (PGN's date).
  std::string startDate_;
  std::string startTime_;
  PlayerReport report_;
  PlayerStatus::Phase phase_ = PlayerStatus::Phase::YourMove;
  int searchDepth_ = 0;
  std::string searchingMove_;
  std::optional<PlayerStatus> shownStatus_;
  // What the marks were last worked out from while the move field waits.
  std::optional<std::string> aidsField_;
  std::optional<PointerHold> aidsHold_;
  // The last GAME.SAV written, and whether the game is in the PGN file.
  std::vector<std::string> keptLines_;
  bool gameLeft_ = false;
};

// Told of each game of the program before it runs, and given nullptr once it
// has ended (a test's platform looks at the game it plays).
using GameWatch = std::function<void(const Game*)>;

// The program: a game from start-up, and after Esc a fresh one with every
// value cleared, until QUIT or the end of the final wait. The first game
// resumes GAME.SAV when the options keep the game. Returns the exit status,
// 0. Service errors and ProgramExit pass through.
int runGame(Platform& platform, const GameOptions& options = {}, const GameWatch& watch = {});

}  // namespace qv
