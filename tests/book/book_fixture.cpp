/*
 * Gives the book tests a temporary folder with book files in it, and turns FEN text into book
 * keys, move lists and entries. The file service of a BookFolder works in that same folder, so
 * what the write methods put there is what a search reads. entryOf builds on keyOfFen and
 * legalMovesOfFen.
 */
#include "book/book_fixture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <fstream>

#include "board/movegen.h"
#include "board/notation.h"
#include "book/book_layout.h"
#include "platform/disk_files.h"
#include "support/board_fixtures.h"

namespace qv::test {

namespace fs = std::filesystem;

BookFolder::BookFolder() {
  static std::atomic<int> serial{0};
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  // There is no test info outside a running test. A slash, as in the names of parametrised tests,
  // would make a subfolder and is replaced.
  std::string name = test ? std::string(test->name()) : std::string("book");
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  // The process id and the serial number keep folders apart between processes and within one. A
  // folder left by an earlier process with the same id is removed first.
  path_ = fs::temp_directory_path() /
          ("qv_book_" + std::to_string(::getpid()) + "_" + std::to_string(serial++) + "_" + name);
  fs::remove_all(path_);
  fs::create_directories(path_);
  files_ = makeDiskFileService({path_, {}});
}

BookFolder::~BookFolder() {
  // Passing an error code keeps a failed removal from being thrown out of the destructor.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

void BookFolder::write(std::string_view name, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

void BookFolder::write(std::string_view name, std::string_view text) {
  std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void BookFolder::remove(std::string_view name) {
  fs::remove(path_ / name);
}

void BookFolder::writeBook(const std::vector<BookEntry>& entries) {
  writeBook(makeBookFiles(entries, "test book"));
}

void BookFolder::writeBook(const BookFiles& files) {
  std::string rec;
  for (const std::string& line : files.descriptionLines) rec += line + "\r\n";
  write(kBookDescriptionFile, rec);
  write(kBookIndexFile, files.index);
  write(kBookDataFile, files.data);
}

void BookFolder::writeRecords(std::string_view name,
                              const std::vector<std::vector<std::uint8_t>>& records) {
  std::vector<std::uint8_t> bytes;
  // With no separators, record n starts at (n - 1) times the record size, provided the ones before
  // it are whole.
  for (const auto& r : records) bytes.insert(bytes.end(), r.begin(), r.end());
  write(name, bytes);
}

std::string keyOfFen(std::string_view fen) {
  int side = kWhite;
  const Position pos = positionFromFen(fen, &side);
  return bookKeyOf(pos.board, side);
}

MoveList legalMovesOfFen(std::string_view fen) {
  int side = kWhite;
  Position pos = positionFromFen(fen, &side);
  MoveList moves;
  generateMoves(pos, side, moves);
  return moves;
}

BookEntry entryOf(std::string_view fen, std::string_view move) {
  const auto record = findUciMove(legalMovesOfFen(fen), move);
  // ASSERT cannot be used in a function that returns a value, so after a failure the test runs on
  // with an empty move.
  EXPECT_TRUE(record) << move << " is not legal in " << fen;
  return BookEntry{keyOfFen(fen), record ? record->move() : Move{}};
}

}  // namespace qv::test
