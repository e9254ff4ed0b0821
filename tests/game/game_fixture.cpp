/*
 * Runs a game on scripted keys with its files in memory, then reads back the page, log and tones
 * it left. The constructor supplies piece images and an empty book, which a test may replace
 * before it calls play or playProgram. Either call queues the keys and runs until the game ends or
 * ProgramExit is thrown. Files and platform outlive a run, so a second run in the same test adds
 * to the recorded tones.
 */
#include "game_fixture.h"

#include <fstream>
#include <iterator>

#include "board/attacks.h"
#include "board/fen.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/notation.h"
#include "book/book_layout.h"
#include "common/service_error.h"
#include "support/board_fixtures.h"

namespace qv::test {
namespace {

// A file the build put beside the program.
std::vector<std::uint8_t> programFile(const std::string& name) {
  std::ifstream in(std::string(QV_PROGRAM_DIR) + "/" + name, std::ios::binary);
  // A missing file only records a failure here; the caller goes on with empty bytes.
  EXPECT_TRUE(in) << name;
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

const std::vector<std::uint8_t>& pieceImageFile() {
  // Read once per process, as every GameTest constructor asks for these bytes.
  static const std::vector<std::uint8_t> bytes = programFile("PIECES.EGA");
  return bytes;
}

}  // namespace

void GameFiles::setBook(const std::vector<BookEntry>& entries) {
  const BookFiles book = makeBookFiles(entries, "test book");
  writeTextLines("BOOK.REC", book.descriptionLines);
  put("BOOK.IDX", book.index);
  put("BOOK.DBA", book.data);
}

void GameFiles::useBuiltBook() {
  static const std::vector<std::uint8_t> rec = programFile("BOOK.REC");
  static const std::vector<std::uint8_t> index = programFile("BOOK.IDX");
  static const std::vector<std::uint8_t> data = programFile("BOOK.DBA");
  put("BOOK.REC", rec);
  put("BOOK.IDX", index);
  put("BOOK.DBA", data);
}

void GameFiles::addPieceImages() {
  put("PIECES.EGA", pieceImageFile());
}

void TestPlatform::pumpEvents(PumpFor moment) {
  if (moment != PumpFor::ClickRead) {
    ++keepAliveCalls;
    // The count runs on across games and the test is >=, so once the limit is reached each later
    // keep-alive throws too.
    if (closeAtKeepAlive != 0 && keepAliveCalls >= closeAtKeepAlive) throw ProgramExit{};
  }
  HeadlessPlatform::pumpEvents(moment);
}

std::string TestPlatform::takeKeyDuringSearch() {
  // The hook runs before the key is taken, so a key it queues can stop this very search. A queued
  // key wins over the space.
  if (whileSearching) whileSearching();
  std::string key = HeadlessPlatform::takeKeyDuringSearch();
  if (key.empty() && stopEverySearch) return " ";
  return key;
}

BookEntry bookEntry(const std::vector<std::string>& movesBefore, std::string_view move) {
  Position pos;
  pos.board = startBoard();
  findKings(pos);
  int side = kWhite;
  MoveList list;
  for (const std::string& text : movesBefore) {
    // The list must be rebuilt for the side to move before each lookup, since the text is matched
    // against generated moves. After f2f3 and e7e5, side is white again and g2g4 can be found.
    generateMoves(pos, side, list);
    const auto record = findUciMove(list, text);
    EXPECT_TRUE(record) << text;
    if (!record) return {};
    makeMove(pos, record->move());
    side = otherSide(side);
  }
  generateMoves(pos, side, list);
  const auto record = findUciMove(list, move);
  EXPECT_TRUE(record) << move;
  return BookEntry{bookKeyOf(pos.board, side), record ? record->move() : Move{}};
}

// platform_ owns the files; files_ is a plain pointer to them for the tests. It is declared before
// platform_, so it is set by the time it is handed over.
GameTest::GameTest() : files_(new GameFiles), platform_(std::unique_ptr<FileService>(files_)) {
  files_->addPieceImages();
  files_->setBook({});
}

void GameTest::play(std::string_view keys) {
  platform_.queueKeys(keys);
  game_ = std::make_unique<Game>(platform_, options_);
  try {
    exit_ = game_->run();
  } catch (const ProgramExit&) {
    // A ProgramExit from closeAtKeepAlive sets this flag as well. Nothing clears it between runs,
    // and exit_ then keeps its earlier value.
    keysUsedUp_ = true;
  }
}

int GameTest::playProgram(std::string_view keys) {
  platform_.queueKeys(keys);
  try {
    return runGame(platform_, options_);
  } catch (const ProgramExit&) {
    keysUsedUp_ = true;
    return -1;
  }
}

std::string GameTest::row(int row) {
  return platform_.page().rowText(row);
}

std::string GameTest::text(int row, int column, int length) {
  // Columns count from 1, so column 58 starts at offset 57.
  return this->row(row).substr(static_cast<std::size_t>(column - 1),
                               static_cast<std::size_t>(length));
}

int GameTest::colourAt(int row, int column) {
  return platform_.page().cell(row, column).color;
}

std::string GameTest::log() const {
  return std::string(files_->findText("CHESS.LOG").value_or(""));
}

std::vector<std::string> GameTest::logEntries() const {
  std::vector<std::string> lines = files_->readTextLines("CHESS.LOG", FileKind::Working);
  // The min keeps the erase within a log of fewer than three lines.
  lines.erase(lines.begin(), lines.begin() + std::min<std::size_t>(3, lines.size()));
  return lines;
}

std::vector<ToneRecord> GameTest::tonesWithoutPrompts() const {
  std::vector<ToneRecord> kept;
  for (const ToneRecord& t : platform_.tones()) {
    if (!(t.frequency == 1500 && t.ticks == 2 && !t.beep)) kept.push_back(t);
  }
  return kept;
}

int GameTest::promptTones() const {
  return static_cast<int>(platform_.tones().size() - tonesWithoutPrompts().size());
}

std::string placementOf(const Board& board) {
  Position pos;
  pos.board = board;
  // The side given does not matter, because the text is cut at the first blank, before the side
  // field.
  const std::string fen = positionToFen(pos, kWhite);
  return fen.substr(0, fen.find(' '));
}

}  // namespace qv::test
