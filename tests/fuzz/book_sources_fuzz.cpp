// The book builder's source readers (readLineSource, readPgnSource with the
// SAN matcher) on any text. Input: a byte of choices (bit 0: PGN or text,
// bits 1-7: the half-moves a PGN game gives), then the source. Every entry
// is a legal move of its position, each entry of a line stands where an
// earlier one led (a move made again where it was made before is kept once),
// SAN texts of the positions met read back as their moves,
// and the book made from the entries passes the checker and gives every
// entry back through the game's book reader.
#include <algorithm>
#include <set>
#include <sstream>
#include <string>

#include "board/attacks.h"
#include "board/fen.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/position_key.h"
#include "board/san.h"
#include "book/book_database.h"
#include "book/book_layout.h"
#include "book/book_numbers.h"
#include "fuzz_support.h"
#include "support/memory_files.h"
#include "tools/book/book_check.h"
#include "tools/book/book_sources.h"
#include "tools/book/book_writer.h"

namespace qv::fuzz {
namespace {

constexpr int kSanChecks = 48;
constexpr int kReaderChecks = 16;

// The position of a key: its squares, every castling right whose king and
// rook stand at home, no last move.
Position positionOfKey(const std::string& key) {
  Position pos;
  setSquaresFromKey(std::string_view(key).substr(1), pos.board);
  for (const char right : {'K', 'Q', 'k', 'q'}) grantCastlingRight(right, pos.board);
  findKings(pos);
  return pos;
}

int sideOfKey(const std::string& key) {
  return key[0] == 'B' ? kBlack : kWhite;
}

// The key after `entry`'s move.
std::string keyAfter(const BookEntry& entry) {
  Position pos = positionOfKey(entry.key);
  makeMove(pos, entry.move);
  return bookKeyOf(pos.board, otherSide(sideOfKey(entry.key)));
}

void checkSanRoundTrip(const std::string& key) {
  Position pos = positionOfKey(key);
  MoveList moves;
  generateMoves(pos, sideOfKey(key), moves);
  for (int i = 1; i <= moves.count; ++i) {
    const std::string san = sanText(pos.board, moves, moves[i]);
    std::string error;
    const auto found = findSanMove(pos.board, moves, san, &error);
    QV_FUZZ_CHECK(found && *found == moves[i],
                  "SAN " + san + " does not read back (" + error + ") in " + key);
  }
}

// The moves the game's book reader finds for `key`.
std::vector<Move> readerHits(FileService& files, const std::string& key) {
  std::vector<Move> hits;
  BookState book;
  book.bookKey() = key;
  bookFindFirst(book, files);
  while (book.bookRecordNumber != 0) {
    const auto field = [&](int n) {
      return static_cast<std::int16_t>(bookNumber(book.bookField[static_cast<std::size_t>(n)]));
    };
    hits.push_back(Move{field(2), field(3), field(4), field(5), field(6)});
    QV_FUZZ_CHECK(hits.size() <= static_cast<std::size_t>(kMaxBookMoves), "too many hits");
    bookFindNext(book, files);
  }
  return hits;
}

void checkEntries(const BookSourceResult& result, bool pgn) {
  const std::string startKey = bookKeyOf(startBoard(), kWhite);
  int lineStarts = 0;
  // The positions the current line has reached: a move played again where it
  // was played before is kept once, so an entry follows any of them.
  std::set<std::string> reached;
  for (std::size_t i = 0; i < result.entries.size(); ++i) {
    const BookEntry& entry = result.entries[i];
    const std::string at = "entry " + std::to_string(i) + " " + entry.key;
    const std::string problem = bookMoveProblem(entry.key, entry.move);
    QV_FUZZ_CHECK(problem.empty(), at + ": " + problem);
    if (!reached.contains(entry.key)) {
      ++lineStarts;
      QV_FUZZ_CHECK(pgn || entry.key == startKey, at + ": a text line not from the start");
      reached.clear();
    }
    reached.insert(entry.key);
    reached.insert(keyAfter(entry));
    if (static_cast<int>(i) < kSanChecks) checkSanRoundTrip(entry.key);
  }
  QV_FUZZ_CHECK(lineStarts <= result.lines, "more line starts than lines read");
  QV_FUZZ_CHECK(result.entries.empty() == (result.lines == 0), "lines without entries");
}

void checkBook(const std::vector<BookEntry>& entries) {
  BookShape shape;
  const BookFiles book = makeBookFiles(entries, "fuzz", &shape);
  const BookCheck check = verifyBookFiles(book);
  std::string problems;
  for (const std::string& p : check.problems) problems += "\n" + p;
  QV_FUZZ_CHECK(check.problems.empty(), "the made book has faults:" + problems);
  std::ostringstream listing;
  dumpBookFiles(book, listing);

  test::MemoryFiles files;
  files.writeTextLines(std::string(kBookDescriptionFile), book.descriptionLines);
  files.writeBinaryFile(std::string(kBookIndexFile), book.index);
  files.writeBinaryFile(std::string(kBookDataFile), book.data);
  for (std::size_t i = 0; i < entries.size() && i < kReaderChecks; ++i) {
    std::string key = entries[i].key;
    key.resize(static_cast<std::size_t>(kBookKeyWidth), ' ');
    const bool overfull = std::find(shape.overfullKeys.begin(), shape.overfullKeys.end(), key) !=
                          shape.overfullKeys.end();
    const std::vector<Move> hits = readerHits(files, key);
    QV_FUZZ_CHECK(overfull || std::find(hits.begin(), hits.end(), entries[i].move) != hits.end(),
                  "the reader does not find entry " + std::to_string(i));
  }
}

}  // namespace
}  // namespace qv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qv;
  if (size == 0) return 0;
  const bool pgn = (data[0] & 1) != 0;
  const int plies = (data[0] >> 1) % 48;
  const std::vector<std::string> lines = test::textLines(fuzz::textOf(data + 1, size - 1));
  BookSourceResult result;
  if (pgn) {
    readPgnSource("fuzz.pgn", lines, plies, result);
  } else {
    readLineSource("fuzz.txt", lines, result);
  }
  fuzz::checkEntries(result, pgn);
  if (!result.entries.empty()) fuzz::checkBook(result.entries);
  return 0;
}
