// The book reader over any BOOK.IDX and BOOK.DBA bytes, with BOOK.REC
// present, empty or missing, and a key looked up in them. Input: a byte of
// choices (bits 0-1 BOOK.REC, bits 2-4 the key), two bytes giving the length
// of BOOK.IDX (little-endian), BOOK.IDX, then BOOK.DBA. The key is that of one
// of the first index records (so that the walk finds it) or of a fixed
// position. Every search ends; every hit carries the key; the engine's book
// move is one of its legal moves, picked among at most 17; and when the
// book's checker finds no fault, every hit is a legal move of the key's
// position. The checker and the lister read the same bytes.
#include <algorithm>
#include <sstream>
#include <string>

#include "board/attacks.h"
#include "board/fen.h"
#include "board/movegen.h"
#include "board/position_key.h"
#include "book/book_database.h"
#include "book/book_layout.h"
#include "book/book_move.h"
#include "book/book_numbers.h"
#include "common/service_error.h"
#include "fuzz_support.h"
#include "support/memory_files.h"
#include "tools/book/book_check.h"

namespace qv::fuzz {
namespace {

class ChosenRandom : public RandomSource {
 public:
  explicit ChosenRandom(Choices& choices) : choices_(choices) {}
  void reseed() override {}
  double next() override { return choices_.below(1 << 20) / static_cast<double>(1 << 20); }

 private:
  Choices& choices_;
};

bool startsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

// The key of a fixed position, or of index record `record` (its first 65
// bytes, zero bytes beyond the end of the file).
std::string keyFor(int choice, const std::vector<std::uint8_t>& index) {
  if (choice == 6) return bookKeyOf(startBoard(), kWhite);
  if (choice == 7) {
    const auto after = positionFromFen("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3");
    return bookKeyOf(after->position.board, kBlack);
  }
  std::string key(static_cast<std::size_t>(kBookKeyWidth), '\0');
  const std::size_t start = static_cast<std::size_t>(choice) * kIndexRecordLength;
  for (std::size_t i = 0; i < key.size() && start + i < index.size(); ++i) {
    key[i] = static_cast<char>(index[start + i]);
  }
  return key;
}

Move hitMove(const BookState& book) {
  const auto small = [](long v) { return static_cast<std::int16_t>(std::clamp(v, -99L, 99L)); };
  return Move{small(bookNumber(book.bookField[2])), small(bookNumber(book.bookField[3])),
              small(bookNumber(book.bookField[4])), small(bookNumber(book.bookField[5])),
              small(bookNumber(book.bookField[6]))};
}

}  // namespace
}  // namespace qv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qv;
  if (size < 3) return 0;
  const int recChoice = data[0] & 3;
  const int keyChoice = (data[0] >> 2) & 7;
  const std::size_t indexLength = std::min<std::size_t>(data[1] | data[2] << 8, size - 3);
  const std::vector<std::uint8_t> index(data + 3, data + 3 + indexLength);
  const std::vector<std::uint8_t> records(data + 3 + indexLength, data + size);
  fuzz::Choices choices(fuzz::textOf(data, size));

  test::MemoryFiles files;
  const std::string rec(kBookDescriptionFile);
  if (recChoice == 0) files.put(rec, std::string_view("fuzz book\r\n"));
  if (recChoice == 2) files.put(rec, std::string_view());
  if (recChoice == 3) files.put(rec, std::string_view("\r\nsecond line"));
  files.put(std::string(kBookIndexFile), index);
  files.put(std::string(kBookDataFile), records);
  const bool recReadable = recChoice == 0 || recChoice == 3;
  const std::string key = fuzz::keyFor(keyChoice, index);

  // The search itself.
  std::vector<Move> hits;
  BookState book;
  book.bookKey() = key;
  try {
    bookFindFirst(book, files);
    QV_FUZZ_CHECK(recReadable, "a book without a BOOK.REC line was searched");
    const long indexRecords = static_cast<long>(index.size() / kIndexRecordLength);
    std::string paddedKey = key;
    paddedKey.resize(static_cast<std::size_t>(kBookKeyWidth), ' ');
    while (book.bookRecordNumber != 0) {
      QV_FUZZ_CHECK(static_cast<long>(hits.size()) < indexRecords, "more hits than index records");
      QV_FUZZ_CHECK(book.bookField[1] == paddedKey, "a hit with another key");
      hits.push_back(fuzz::hitMove(book));
      bookFindNext(book, files);
    }
    QV_FUZZ_CHECK(book.bookParam[1].empty(), "the search is not idle after its last hit");
    bookFindNext(book, files);
    QV_FUZZ_CHECK(book.bookRecordNumber == 0, "an idle search found something");
  } catch (const ServiceError& e) {
    QV_FUZZ_CHECK(!recReadable && fuzz::startsWith(e.what(), "BOOK.REC: "),
                  std::string("the search failed: ") + e.what());
  }

  // The engine's book move in the key's position.
  Position pos;
  setSquaresFromKey(std::string_view(key).substr(1), pos.board);
  for (const char right : {'K', 'Q', 'k', 'q'}) grantCastlingRight(right, pos.board);
  findKings(pos);
  const int side = key[0] == 'B' ? kBlack : kWhite;
  MoveList legal;
  generateMoves(pos, side, legal);
  fuzz::ChosenRandom random(choices);
  try {
    const BookMoveChoice choice =
        chooseBookMove(book, files, random, pos.board, otherSide(side), legal);
    QV_FUZZ_CHECK(recReadable, "a book move without a BOOK.REC line");
    QV_FUZZ_CHECK(choice.bookMoveCount >= 0 && choice.bookMoveCount <= kMaxBookMoves,
                  "bookMoveCount " + std::to_string(choice.bookMoveCount));
    if (choice.bookMoveCount > 0) {
      QV_FUZZ_CHECK(choice.bookPick == choice.bookMoveCount, "the pick is not the move played");
      bool found = false;
      for (int i = 1; i <= legal.count; ++i) found = found || legal[i].move() == choice.move;
      QV_FUZZ_CHECK(found, "the book move is not a legal move");
    }
    QV_FUZZ_CHECK(choice.listed.size() <= static_cast<std::size_t>(kMaxBookMoves),
                  "more than 17 book moves listed");
    QV_FUZZ_CHECK(!choice.pickFailed, "the pick pass found fewer moves than the list");
    if (choice.bookMoveCount > 0) {
      QV_FUZZ_CHECK(choice.listed[static_cast<std::size_t>(choice.bookPick - 1)] == choice.move,
                    "the move played is not the one listed at the pick");
    }
  } catch (const ServiceError& e) {
    QV_FUZZ_CHECK(!recReadable && fuzz::startsWith(e.what(), "BOOK.REC: "),
                  std::string("the book move failed: ") + e.what());
  }

  // The book tool's checker and lister on the same files.
  BookFiles book_files;
  if (const auto text = files.findText(rec)) book_files.descriptionLines = test::textLines(*text);
  book_files.index = index;
  book_files.data = records;
  const BookCheck check = verifyBookFiles(book_files);
  std::ostringstream listing;
  dumpBookFiles(book_files, listing);
  if (check.problems.empty()) {
    for (const Move& move : hits) {
      const std::string problem = bookMoveProblem(key, move);
      QV_FUZZ_CHECK(problem.empty(), "a hit of a book without faults: " + problem);
    }
  }
  return 0;
}
