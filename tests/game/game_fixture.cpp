#include "game_fixture.h"

#include <fstream>
#include <iterator>

#include "board/attacks.h"
#include "board/fen.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/notation.h"
#include "book/book_layout.h"
#include "platform/service_error.h"
#include "support/board_fixtures.h"

namespace qv::test {
namespace {

class MemoryRecordFile : public RecordFile {
 public:
  MemoryRecordFile(std::string name, const std::vector<std::uint8_t>* bytes, int recordLength)
      : name_(std::move(name)), bytes_(bytes), recordLength_(recordLength) {}

  std::vector<std::uint8_t> read(long n) override {
    if (n < 1) throw ServiceError(name_ + ": Bad record number");
    std::vector<std::uint8_t> record(static_cast<std::size_t>(recordLength_), 0);
    if (n > recordCount()) return record;
    const auto start = bytes_->begin() + (n - 1) * recordLength_;
    std::copy(start, start + recordLength_, record.begin());
    return record;
  }
  long recordCount() const override {
    return bytes_ ? static_cast<long>(bytes_->size()) / recordLength_ : 0;
  }

 private:
  std::string name_;
  const std::vector<std::uint8_t>* bytes_;
  int recordLength_;
};

// A file the build put beside the program.
std::vector<std::uint8_t> programFile(const std::string& name) {
  std::ifstream in(std::string(QV_PROGRAM_DIR) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

const std::vector<std::uint8_t>& pieceImageFile() {
  static const std::vector<std::uint8_t> bytes = programFile("PIECES.EGA");
  return bytes;
}

}  // namespace

std::vector<std::string> MemoryFiles::readTextLines(const std::string& name, FileKind) {
  const auto found = text.find(name);
  if (found == text.end()) throw ServiceError(name + ": File not found");
  std::vector<std::string> lines;
  std::string line;
  for (const char c : found->second) {
    if (c == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

void MemoryFiles::writeTextLines(const std::string& name, const std::vector<std::string>& lines) {
  text[name].clear();
  appendTextLines(name, lines);
}

void MemoryFiles::appendTextLines(const std::string& name, const std::vector<std::string>& lines) {
  std::string& file = text[name];
  for (const std::string& line : lines) file += line + "\r\n";
}

std::unique_ptr<RecordFile> MemoryFiles::openRecordFile(const std::string& name, int recordLength,
                                                        FileKind) {
  const auto found = binary.find(name);
  return std::make_unique<MemoryRecordFile>(name, found == binary.end() ? nullptr : &found->second,
                                            recordLength);
}

std::vector<std::uint8_t> MemoryFiles::readBinaryFile(const std::string& name, FileKind) {
  const auto found = binary.find(name);
  if (found == binary.end()) throw ServiceError(name + ": File not found");
  return found->second;
}

void MemoryFiles::writeBinaryFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  binary[name] = bytes;
}

bool MemoryFiles::exists(const std::string& name, FileKind) {
  return text.count(name) > 0 || binary.count(name) > 0;
}

void MemoryFiles::setBook(const std::vector<BookEntry>& entries) {
  const BookFiles book = makeBookFiles(entries, "test book");
  writeTextLines("BOOK.REC", book.descriptionLines);
  binary["BOOK.IDX"] = book.index;
  binary["BOOK.DBA"] = book.data;
}

void MemoryFiles::useBuiltBook() {
  static const std::vector<std::uint8_t> rec = programFile("BOOK.REC");
  static const std::vector<std::uint8_t> index = programFile("BOOK.IDX");
  static const std::vector<std::uint8_t> data = programFile("BOOK.DBA");
  text["BOOK.REC"] = std::string(rec.begin(), rec.end());
  binary["BOOK.IDX"] = index;
  binary["BOOK.DBA"] = data;
}

void MemoryFiles::addPieceImages() {
  binary["PIECES.EGA"] = pieceImageFile();
}

std::string TestPlatform::readKeyDuringSearch() {
  if (whileSearching) whileSearching();
  std::string key = HeadlessPlatform::readKeyDuringSearch();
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

GameTest::GameTest() : files_(new MemoryFiles), platform_(std::unique_ptr<FileService>(files_)) {
  files_->addPieceImages();
  files_->setBook({});
}

void GameTest::play(std::string_view keys) {
  platform_.queueKeys(keys);
  game_ = std::make_unique<Game>(platform_);
  try {
    exit_ = game_->run();
  } catch (const ProgramExit&) {
    keysUsedUp_ = true;
  }
}

int GameTest::playProgram(std::string_view keys) {
  platform_.queueKeys(keys);
  try {
    return runGame(platform_);
  } catch (const ProgramExit&) {
    keysUsedUp_ = true;
    return -1;
  }
}

std::string GameTest::row(int row) {
  return platform_.page().rowText(row);
}

std::string GameTest::text(int row, int column, int length) {
  return this->row(row).substr(static_cast<std::size_t>(column - 1),
                               static_cast<std::size_t>(length));
}

int GameTest::colourAt(int row, int column) {
  return platform_.page().cell(row, column).color;
}

std::string GameTest::log() const {
  const auto found = files_->text.find("CHESS.LOG");
  return found == files_->text.end() ? std::string() : found->second;
}

std::vector<std::string> GameTest::logEntries() const {
  std::vector<std::string> lines = files_->readTextLines("CHESS.LOG", FileKind::Working);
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
  const std::string fen = positionToFen(pos, kWhite);
  return fen.substr(0, fen.find(' '));
}

}  // namespace qv::test
