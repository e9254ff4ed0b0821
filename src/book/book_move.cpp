/*
 * Answers a position with a random move from the book, limited to moves the engine may legally
 * play. One pass over the book collects the legal hits, a number is drawn among them, and a second
 * pass walks the same hits again up to that number. Both passes share one BookState, whose search
 * each restarts from the beginning, and one file holder that keeps what was first opened, so the
 * count from the first pass still fits the second.
 */
#include "book/book_move.h"

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "book/book_layout.h"
#include "book/book_numbers.h"

namespace qv {
namespace {

// The book's files as they stood when a consultation first opened them: the
// list pass and the pick pass read the same files, even when a rebuild
// renames new ones into place between them.
class HeldBookFiles : public FileService {
 public:
  explicit HeldBookFiles(FileService& files) : files_(files) {}

  // Held by name alone: a repeated read returns the first result whatever kind or limit it asks
  // for. A read that throws is not held, so the next call tries again.
  std::vector<std::string> readTextLines(const std::string& name, FileKind kind,
                                         std::size_t maxBytes) override {
    for (const auto& [held, lines] : texts_) {
      if (held == name) return lines;
    }
    texts_.emplace_back(name, files_.readTextLines(name, kind, maxBytes));
    return texts_.back().second;
  }
  std::unique_ptr<RecordFile> openRecordFile(const std::string& name, int recordLength,
                                             FileKind kind) override {
    // bookFindNext opens its files anew on every call, so a whole consultation comes through here
    // repeatedly and reaches the disk service once per name and record length.
    for (const HeldRecords& held : records_) {
      if (held.name == name && held.recordLength == recordLength) {
        return std::make_unique<SharedRecords>(held.file);
      }
    }
    records_.push_back({name, recordLength, files_.openRecordFile(name, recordLength, kind)});
    return std::make_unique<SharedRecords>(records_.back().file);
  }

  void writeTextLines(const std::string& name, const std::vector<std::string>& lines) override {
    files_.writeTextLines(name, lines);
  }
  void appendTextLines(const std::string& name, const std::vector<std::string>& lines) override {
    files_.appendTextLines(name, lines);
  }
  std::vector<std::uint8_t> readBinaryFile(const std::string& name, FileKind kind,
                                           std::size_t maxBytes) override {
    return files_.readBinaryFile(name, kind, maxBytes);
  }
  void writeBinaryFiles(const std::vector<NamedBytes>& files) override {
    files_.writeBinaryFiles(files);
  }
  bool exists(const std::string& name, FileKind kind) override { return files_.exists(name, kind); }

 private:
  class SharedRecords : public RecordFile {
   public:
    explicit SharedRecords(std::shared_ptr<RecordFile> file) : file_(std::move(file)) {}
    std::vector<std::uint8_t> read(std::int64_t n) override { return file_->read(n); }
    std::int64_t recordCount() const override { return file_->recordCount(); }
    std::uint64_t byteSize() const override { return file_->byteSize(); }

   private:
    // Shared with the holder's entry, so dropping the wrapper at the end of a search step leaves
    // the file open for the next one.
    std::shared_ptr<RecordFile> file_;
  };
  struct HeldRecords {
    std::string name;
    int recordLength;
    std::shared_ptr<RecordFile> file;
  };

  FileService& files_;
  std::vector<std::pair<std::string, std::vector<std::string>>> texts_;
  std::vector<HeldRecords> records_;
};

// The move of the last hit, when it is one of the legal moves.
std::optional<Move> legalHit(const BookState& book, const MoveList& legal) {
  const std::int64_t fromX = bookNumber(book.bookField[2]);
  const std::int64_t fromY = bookNumber(book.bookField[3]);
  const std::int64_t toX = bookNumber(book.bookField[4]);
  const std::int64_t toY = bookNumber(book.bookField[5]);
  const std::int64_t specialCode = bookNumber(book.bookField[6]);
  // The list counts from 1. All five fields must agree, so a book move with the right squares but
  // another special code is no match.
  for (int i = 1; i <= legal.count; ++i) {
    const MoveRecord& r = legal[i];
    if (r.fromX == fromX && r.fromY == fromY && r.toX == toX && r.toY == toY &&
        r.specialCode == specialCode) {
      return r.move();
    }
  }
  return std::nullopt;
}

// The first (or next) hit that is a legal move.
std::optional<Move> findLegalHit(BookState& book, FileService& files, const MoveList& legal,
                                 bool first) {
  if (first) {
    bookFindFirst(book, files);
  } else {
    bookFindNext(book, files);
  }
  // Record number 0 is how the search reports its end. Hits that are not legal are skipped here
  // and never reach either pass's count.
  while (book.bookRecordNumber != 0) {
    if (const auto move = legalHit(book, legal)) return move;
    bookFindNext(book, files);
  }
  return std::nullopt;
}

}  // namespace

BookMoveChoice chooseBookMove(BookState& book, FileService& diskFiles, RandomSource& random,
                              const Board& board, int userSide, const MoveList& engineMoves) {
  HeldBookFiles files(diskFiles);
  BookMoveChoice choice;
  // An empty entry matches any value, so values left in entries 2 to 6 would narrow the search.
  // This must come before the key is set, which is entry 1.
  for (std::string& entry : book.bookQuery) entry.clear();
  book.bookKey() = bookKeyOf(board, otherSide(userSide));

  // List pass.
  std::optional<Move> hit = findLegalHit(book, files, engineMoves, true);
  if (!hit) return choice;
  while (hit && static_cast<int>(choice.listed.size()) < kMaxBookMoves) {
    // A move stored in two matching records is listed twice and so gets twice the chance.
    choice.listed.push_back(*hit);
    hit = findLegalHit(book, files, engineMoves, false);
  }
  const int listed = static_cast<int>(choice.listed.size());

  // Kept on purpose: the book answers at random, every listed move with the same chance.
  random.reseed();
  const double r = random.next();
  // With 3 listed, r = 0.5 gives floor(1.5) + 1 = 2. The pick stays within 1 to listed only while
  // r is at least 0 and below 1.
  choice.bookPick = static_cast<int>(std::floor(r * listed)) + 1;

  // Pick pass: the same hits in the same order.
  hit = findLegalHit(book, files, engineMoves, true);
  for (choice.bookMoveCount = 1; hit && choice.bookMoveCount <= listed; ++choice.bookMoveCount) {
    if (choice.bookMoveCount == choice.bookPick) {
      choice.move = *hit;
      return choice;
    }
    hit = findLegalHit(book, files, engineMoves, false);
  }
  // Reached when the second pass runs out of hits before the pick. The listed moves and the pick
  // stay filled in, but no move is set.
  choice.bookMoveCount = 0;
  choice.pickFailed = true;
  return choice;
}

}  // namespace qv
