// GAME.SAV: the text form read back to the same game, the texts it refuses,
// and a game kept and resumed: the same board, the history for BACK, the
// settings, CHESS.LOG going on; a new game or Esc starting afresh.
#include <gtest/gtest.h>

#include <algorithm>

#include "board/attacks.h"
#include "board/make_move.h"
#include "board/position_key.h"
#include "common/service_error.h"
#include "game/benchmark.h"
#include "game/saved_game.h"
#include "game_fixture.h"
#include "support/board_fixtures.h"

namespace qv::test {
namespace {

// A game after 1. e4 e5 2. Nf3, black to move, with settings changed.
SavedGame sampleGame() {
  SavedGame game;
  Position pos;
  pos.board = startBoard();
  findKings(pos);
  startHistory(game.history, pos.board, kWhite);
  for (const Move& move : {Move{5, 7, 5, 5, 0}, Move{5, 2, 5, 4, 0}, Move{7, 8, 6, 6, 0}}) {
    appendHistory(game.history, move);
    makeMove(pos, move);
  }
  game.savedBoard = pos.board;
  game.userSide = kBlack;
  game.boardFlipped = true;
  game.moveNumber = 3;
  game.time = TimeAccount{7, 514, 12.345678f, 2};
  game.outline = BoardSquare{6, 6};
  game.startDate = "03-14-2027";
  game.startTime = "09:26:53";
  return game;
}

TEST(SavedGame, ReadsBackAsTheSameGame) {
  SavedGame game = sampleGame();
  for (const bool engineToMove : {false, true}) {
    game.engineToMove = engineToMove;
    game.autoPlay = engineToMove;
    const std::vector<std::string> lines = savedGameLines(game);
    EXPECT_EQ(lines.front(), "QUORVANTEL GAME 1");
    std::string error;
    const std::optional<SavedGame> read = readSavedGame(lines, &error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(*read, game);
  }
  // A game from a position of its own, black to move, with no move yet.
  SavedGame fromFen;
  fromFen.savedBoard = positionFromPlacement("4k3/8/8/8/8/8/8/R3K3").board;
  fromFen.savedBoard.stateCell(state::whiteQueenSideCastle) = 1;
  startHistory(fromFen.history, fromFen.savedBoard, kBlack);
  fromFen.userSide = kBlack;
  fromFen.startDate = "01-01-2000";
  fromFen.startTime = "00:00:00";
  const std::optional<SavedGame> read = readSavedGame(savedGameLines(fromFen));
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, fromFen);
}

TEST(SavedGame, RefusesWhatIsNotAWholeGame) {
  const std::vector<std::string> good = savedGameLines(sampleGame());
  // Each case replaces the line starting with its word (or, with an empty
  // replacement, removes it).
  struct Case {
    std::string word;
    std::string line;
  };
  for (const Case& c : {
           Case{"QUORVANTEL", "QUORVANTEL GAME 2"},
           Case{"you", ""},
           Case{"you", "you red"},
           Case{"auto", "auto 2"},
           Case{"number", "number -1"},
           Case{"number", "number 12x"},
           Case{"time", "time 7 514 nan 2"},
           Case{"time", "time 7 514"},
           Case{"board", "board rnbqkbnr 1 1 1 1 0 0 0 0"},
           Case{"board", "board " + std::string(64, 'x') + " 1 1 1 1 0 0 0 0"},
           Case{"start", "start " + std::string(64, '.') + " 3 1 1 1 0 0 0 0 white"},
           Case{"moves", "moves 57550 52540 78669"},  // not a move code
           Case{"moves", "moves 57550 52540"},        // does not reach the board
           Case{"moves", "moves 57540 52540 78660"},  // E2E5 is no legal move
           Case{"turn", "turn both"},
           Case{"outline", "outline 9"},
           Case{"began", "began 2027-03-14 09:26:53"},
       }) {
    SCOPED_TRACE(c.line.empty() ? "without " + c.word : c.line);
    std::vector<std::string> lines;
    for (const std::string& line : good) {
      if (line.rfind(c.word, 0) != 0) {
        lines.push_back(line);
      } else if (!c.line.empty()) {
        lines.push_back(c.line);
      }
    }
    std::string error;
    EXPECT_FALSE(readSavedGame(lines, &error));
    EXPECT_FALSE(error.empty());
  }
  // A word given twice is refused; one it does not know is passed over.
  std::vector<std::string> twice = good;
  twice.push_back("flip 0");
  EXPECT_FALSE(readSavedGame(twice));
  std::vector<std::string> later = good;
  later.push_back("clock 5");
  EXPECT_TRUE(readSavedGame(later));
  EXPECT_FALSE(readSavedGame({}));
}

class KeptGameTest : public GameTest {
 protected:
  KeptGameTest() { options_.keepGame = true; }

  // A new program on the same files, as after a reload of the page.
  void reload(std::string_view keys) {
    platform_.clearTones();
    const int started = platform_.gamesStarted();
    options_.resume = true;
    play(keys);
    options_.resume = false;
    resumedWithoutNewGame_ = platform_.gamesStarted() == started;
  }

  bool resumedWithoutNewGame_ = false;
};

TEST_F(KeptGameTest, AReloadResumesTheGameAsItWas) {
  files_->setBook({bookEntry({"e2e4"}, "e7e5")});
  options_.resume = true;
  play("e2e4\rTIME\r5\r");
  options_.resume = false;
  EXPECT_EQ(platform_.gamesStarted(), 1);
  ASSERT_NE(files_->find("GAME.SAV"), nullptr);
  ASSERT_NE(files_->find("GAME.PGN"), nullptr);
  const Board board = savedBoard();
  const MoveHistory history = game().history();
  const GameControl control = game().control();
  const std::string logBefore = log();

  reload("");
  EXPECT_TRUE(resumedWithoutNewGame_);
  EXPECT_EQ(savedBoard(), board);
  EXPECT_EQ(game().history(), history);
  EXPECT_EQ(game().control().time, control.time);
  EXPECT_EQ(game().control().time.timePerMove, 5);
  EXPECT_EQ(game().control().userSide, kWhite);
  EXPECT_EQ(game().control().moveNumber, 1);
  // CHESS.LOG goes on: no new header.
  EXPECT_EQ(log(), logBefore);
  // The page shows the board, the engine's move outlined (e5's top grid
  // line light red) and the prompt.
  EXPECT_EQ(platform_.page().pixel(13 + 45 * 4 + 22, 30 + 38 * 3), 12);
  EXPECT_EQ(text(23, 55, 17), "YOUR MOVE:[_    ]");

  // FLIP is kept too; its redraw took the outline away.
  reload("FLIP\r");
  reload("");
  EXPECT_TRUE(game().control().boardFlipped);
  EXPECT_EQ(text(2, 4, 42), " h     g    f     e     d    c     b    a ");
  EXPECT_EQ(platform_.page().pixel(13 + 45 * 3 + 22, 30 + 38 * 4), 15);

  // BACK goes on from the resumed history; the next move is logged after the
  // first ones.
  reload("BACK\rBACK\rD2D4\r");
  EXPECT_TRUE(resumedWithoutNewGame_);
  ASSERT_GE(game().history().historyCount(), 1);
  EXPECT_EQ(game().history().moveHistory[0], (Move{4, 7, 4, 5, 0}));
  EXPECT_EQ(log().substr(0, logBefore.size()), logBefore);
  EXPECT_NE(log().find("  2. D2D4"), std::string::npos);
}

TEST_F(KeptGameTest, AGameLeftWhileTheEngineThinksResumesWithItsMove) {
  // The window is closed at the search's first stop test.
  platform_.whileSearching = [] { throw ProgramExit{}; };
  play("e2e4\r");
  EXPECT_TRUE(keysUsedUp_);
  ASSERT_EQ(game().history().historyCount(), 1);
  platform_.whileSearching = nullptr;
  reload("");
  EXPECT_TRUE(resumedWithoutNewGame_);
  ASSERT_EQ(game().history().historyCount(), 2);
  const std::vector<std::string> entries = logEntries();
  EXPECT_EQ(std::count(entries.begin(), entries.end(), "  1. E2E4"), 1);
  EXPECT_EQ(entries.back(), " ");
  EXPECT_EQ(entries.at(entries.size() - 2).substr(0, 9), "  1.  ...");
}

TEST_F(KeptGameTest, AutoPlayStopsAtAReload) {
  // The window is closed after a few of the engine's moves.
  int stopTests = 0;
  platform_.whileSearching = [&stopTests] {
    if (++stopTests > 20) throw ProgramExit{};
  };
  play("AUTO\r");
  EXPECT_GT(game().history().historyCount(), 1);
  platform_.whileSearching = nullptr;
  reload("");
  EXPECT_TRUE(resumedWithoutNewGame_);
  EXPECT_FALSE(game().control().autoPlay);
  EXPECT_EQ(game().control().userSide, game().history().sideToMove());
  EXPECT_EQ(text(23, 55, 10), "YOUR MOVE:");
}

TEST_F(KeptGameTest, NewEscAndAnUnreadableSaveStartAfresh) {
  play("e2e4\rNEW\r");
  EXPECT_EQ(platform_.gamesStarted(), 2);  // start-up and NEW
  EXPECT_EQ(game().history().historyCount(), 0);
  EXPECT_NE(files_->findText("GAME.SAV")->find("moves\n"), std::string::npos);

  // Esc starts the program afresh, without resuming.
  options_.resume = true;
  play("e2e4\r");
  const int started = platform_.gamesStarted();
  EXPECT_EQ(playProgram("\x1b"), -1);
  EXPECT_EQ(platform_.gamesStarted(), started + 1);
  EXPECT_NE(files_->findText("GAME.SAV")->find("moves\n"), std::string::npos);

  files_->put("GAME.SAV", "QUORVANTEL GAME 1\nyou white\n");
  reload("");
  EXPECT_FALSE(resumedWithoutNewGame_);
  EXPECT_EQ(game().history().historyCount(), 0);
  EXPECT_EQ(logEntries().size(), 0u);
}

TEST_F(KeptGameTest, TestAndFenBeginNewGames) {
  files_->put("FEN.IN", "4k3/4p3/8/8/8/8/4P3/4K3 b - - 0 1\n");
  play("E2E4\rTEST\r \rFEN\r");
  EXPECT_EQ(platform_.gamesStarted(), 3);  // start-up, TEST and FEN
  const std::optional<SavedGame> kept = readSavedGame(textLines(*files_->findText("GAME.SAV")));
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->history.startPositionKey,
            buildPositionKey(positionFromPlacement("4k3/4p3/8/8/8/8/4P3/4K3").board));
  EXPECT_EQ(kept->history.startSide, kBlack);
  // After TEST alone the game kept is the benchmark's, its move made.
  play("TEST\r ");
  const std::optional<SavedGame> bench = readSavedGame(textLines(*files_->findText("GAME.SAV")));
  ASSERT_TRUE(bench);
  EXPECT_EQ(bench->history.startPositionKey, kBenchmarkPositionKey);
  EXPECT_EQ(bench->history.historyCount(), 1);
}

TEST_F(GameTest, OnlyAKeptGameWritesItsFiles) {
  play("e2e4\r");
  EXPECT_EQ(files_->find("GAME.SAV"), nullptr);
  EXPECT_EQ(files_->find("GAME.PGN"), nullptr);
}

}  // namespace
}  // namespace qv::test
