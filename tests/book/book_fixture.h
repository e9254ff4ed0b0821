// What the book tests share: a random source that returns given values, and
// a temporary folder to put book files in.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board/board.h"
#include "platform/files.h"
#include "platform/random_source.h"
#include "tools/book/book_writer.h"

namespace qv::test {

// Returns the given values in turn (the last one again when they run out).
class ScriptedRandom : public RandomSource {
 public:
  explicit ScriptedRandom(std::vector<double> values) : values_(std::move(values)) {}
  void reseed() override {
    ++reseeds;
    if (onReseed) onReseed();
  }
  double next() override {
    const double v = values_[next_ < values_.size() ? next_ : values_.size() - 1];
    ++next_;
    return v;
  }
  int reseeds = 0;
  std::function<void()> onReseed;

 private:
  std::vector<double> values_;
  std::size_t next_ = 0;
};

// A fresh temporary folder that is the working folder of a disk file service
// (with no data folders), removed afterwards.
class BookFolder {
 public:
  BookFolder();
  ~BookFolder();
  BookFolder(const BookFolder&) = delete;
  BookFolder& operator=(const BookFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  FileService& files() { return *files_; }

  void write(std::string_view name, const std::vector<std::uint8_t>& bytes);
  void write(std::string_view name, std::string_view text);
  void remove(std::string_view name);
  // BOOK.REC, BOOK.IDX and BOOK.DBA of a book made from the entries.
  void writeBook(const std::vector<BookEntry>& entries);
  void writeBook(const BookFiles& files);
  // Index or data records laid end to end.
  void writeRecords(std::string_view name, const std::vector<std::vector<std::uint8_t>>& records);

 private:
  std::filesystem::path path_;
  std::unique_ptr<FileService> files_;
};

// The book key of a FEN position.
std::string keyOfFen(std::string_view fen);
// The legal moves of the side to move of a FEN position.
MoveList legalMovesOfFen(std::string_view fen);
// A book entry: the FEN's key and its legal move written as "e2e4" (fails the
// test when the move is not legal there).
BookEntry entryOf(std::string_view fen, std::string_view move);

// The FEN after 1. e2-e4.
inline constexpr std::string_view kAfterE4 =
    "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1";

}  // namespace qv::test
