// What the game's scenario tests share: files in memory (the piece images
// and, when asked for, a book), the headless platform with a hand-set clock,
// and a game run on scripted keys.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "game/game.h"
#include "platform/headless_platform.h"
#include "support/memory_files.h"
#include "tools/book/book_writer.h"

namespace qv::test {

// The files in memory with what a game reads: the piece images and a book.
// Text files are kept as their bytes (lines ended with CR LF), so a test sees
// CHESS.LOG byte for byte.
class GameFiles : public MemoryFiles {
 public:
  // BOOK.REC, BOOK.IDX and BOOK.DBA of a book with these moves (no moves: a
  // book that knows no position).
  void setBook(const std::vector<BookEntry>& entries);
  // The book the build made from our repertoire.
  void useBuiltBook();
  // PIECES.EGA as the build made it.
  void addPieceImages();
};

// The headless platform whose search key is a space whenever the test has
// queued none, so that every search stops after depth 1 (unless the test
// turns that off). A test can look at the page at every stop test of a
// search through whileSearching, and close the window at a keepAlive call.
class TestPlatform : public HeadlessPlatform {
 public:
  explicit TestPlatform(std::unique_ptr<FileService> files) : HeadlessPlatform(std::move(files)) {}
  bool stopEverySearch = true;
  std::function<void()> whileSearching;
  // Throws ProgramExit from the keep-alive numbered closeAtKeepAlive on
  // (0 = never); the key reads, the search's included, keep alive first.
  int closeAtKeepAlive = 0;
  int keepAliveCalls = 0;

 protected:
  void pumpEvents(PumpFor moment) override;
  std::string takeKeyDuringSearch() override;
};

// A book entry: the position after the moves (engine notation, from the
// start) and the move played there.
BookEntry bookEntry(const std::vector<std::string>& movesBefore, std::string_view move);

class GameTest : public ::testing::Test {
 protected:
  GameTest();

  // Queues the keys (each character a key; "\r" is Enter) and runs a fresh
  // game on them until they are used up or the game ends.
  void play(std::string_view keys);
  // The same for the whole program (restarts after Esc included); the
  // program's exit status, or -1 when the keys were used up first.
  int playProgram(std::string_view keys);

  // The text of row `row` (80 characters) and `length` characters of it.
  std::string row(int row);
  std::string text(int row, int column, int length);
  int colourAt(int row, int column);
  // CHESS.LOG as it stands.
  std::string log() const;
  // The log's lines after the three header lines.
  std::vector<std::string> logEntries() const;
  const std::vector<ToneRecord>& tones() const { return platform_.tones(); }
  // The tones recorded, without the 1500 Hz tone before each prompt, and
  // the number of those.
  std::vector<ToneRecord> tonesWithoutPrompts() const;
  int promptTones() const;

  const Game& game() const { return *game_; }
  const Board& savedBoard() const { return game_->savedBoard(); }

  GameFiles* files_;
  TestPlatform platform_;
  // The options of the games play and playProgram run.
  GameOptions options_;
  std::unique_ptr<Game> game_;
  GameExit exit_ = GameExit::Finished;
  bool keysUsedUp_ = false;
};

// The placement of a board as a FEN placement field.
std::string placementOf(const Board& board);

}  // namespace qv::test
