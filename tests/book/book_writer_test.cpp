/*
 * Checks how an opening book is made, from single records up to a tree of a thousand keys. Entries
 * pair a position key with a move; makeBookFiles turns a list of them into the book files and
 * fills a BookShape with the counts. Those counts are compared with hand-worked values, and the
 * files are written to a folder and searched again through movesFor, so writer and reader have to
 * agree. BookMoves, which drops repeated entries as they arrive, is tested on its own for order
 * and for how much it holds.
 */
#include "tools/book/book_writer.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "board/fen.h"
#include "book/book_database.h"
#include "book/book_fixture.h"
#include "book/book_layout.h"
#include "tools/book/book_check.h"

namespace qv {
namespace {

using test::entryOf;
using test::kAfterE4;

std::string text(const std::vector<std::uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// The moves a search of the folder's book finds for `key`, in hit order.
std::vector<Move> movesFor(test::BookFolder& folder, const std::string& key) {
  // The key has to be set before bookFindFirst, which starts the search from it. A record number
  // of 0 ends the loop, so a key without a hit gives an empty list.
  BookState book;
  book.bookKey() = key;
  std::vector<Move> moves;
  for (bookFindFirst(book, folder.files()); book.bookRecordNumber != 0;
       bookFindNext(book, folder.files())) {
    // Fields 2 to 6 hold the five numbers of the move as text; std::stoi throws on a field that
    // does not start with a number, which fails the test.
    moves.push_back(Move{static_cast<std::int16_t>(std::stoi(book.bookField[2])),
                         static_cast<std::int16_t>(std::stoi(book.bookField[3])),
                         static_cast<std::int16_t>(std::stoi(book.bookField[4])),
                         static_cast<std::int16_t>(std::stoi(book.bookField[5])),
                         static_cast<std::int16_t>(std::stoi(book.bookField[6]))});
  }
  return moves;
}

TEST(BookWriter, RecordsHoldTheKeyTheLinksAndTheMoveInFixedFields) {
  const std::string key = test::keyOfFen(kStartFen);
  EXPECT_EQ(text(dataRecord(key, Move{5, 7, 5, 5, 0})), "+" + key + " 5 7 5 5 0");
  EXPECT_EQ(text(indexRecord(key, 12, 0, 3, 100)),
            key + " 12        0         3         100      ");
  // 1 for the plus sign, 65 for the key (side letter and 64 squares) and 10 for five one-digit
  // numbers, each after a space.
  EXPECT_EQ(dataRecord(key, Move{}).size(), 76u);
  EXPECT_EQ(indexRecord("W", 0, 0, 0, 0).size(), 105u);  // a short key is padded
}

// Memory follows the distinct moves: however many entries come, what is
// held stays within the first fold's size and a fold of what is distinct.
TEST(BookMoves, HoldEachDistinctMoveOnceHoweverManyEntriesCome) {
  const std::vector<BookEntry> four = {entryOf(kStartFen, "g1f3"), entryOf(kAfterE4, "e7e5"),
                                       entryOf(kStartFen, "e2e4"), entryOf(kAfterE4, "g8f6")};
  BookMoves moves;
  std::size_t most = 0;
  for (int i = 0; i < 100'000; ++i) {
    moves.add(four[static_cast<std::size_t>(i) % four.size()]);
    most = std::max(most, moves.held());
  }
  // Arriving last, d2d4 must also come out last: entries keep the order of first arrival across
  // keys and are not grouped by key.
  moves.add(entryOf(kStartFen, "d2d4"));
  EXPECT_LE(most, 4096u);
  std::vector<BookEntry> expected = four;
  expected.push_back(entryOf(kStartFen, "d2d4"));
  EXPECT_EQ(moves.entries(), expected);
  EXPECT_EQ(moves.held(), 5u);

  // Many distinct moves: held at most twice what is distinct.
  BookMoves many;
  const std::string key = test::keyOfFen(kStartFen);
  for (int round = 0; round < 3; ++round) {
    for (std::int16_t n = 0; n < 20'000; ++n) {
      many.add(key, Move{n, 0, 0, 0, 0});
      most = std::max(most, many.held());
    }
  }
  // 60,000 entries went in, so keeping them all would break this bound.
  EXPECT_LE(most, 40'000u);
  EXPECT_EQ(many.entries().size(), 20'000u);
}

TEST(BookWriter, EqualEntriesAreStoredOnceAndEachKeyKeepsItsMovesInFirstOrder) {
  const std::vector<BookEntry> entries = {entryOf(kStartFen, "e2e4"), entryOf(kStartFen, "d2d4"),
                                          entryOf(kAfterE4, "e7e5"),  entryOf(kStartFen, "e2e4"),
                                          entryOf(kStartFen, "c2c4"), entryOf(kAfterE4, "e7e5")};
  BookShape shape;
  test::BookFolder folder;
  folder.writeBook(makeBookFiles(entries, "three", &shape));
  // Six entries hold four distinct moves: three for the start position, the longest chain, and one
  // after e2e4.
  EXPECT_EQ(shape.keys, 2);
  EXPECT_EQ(shape.moves, 4);
  EXPECT_EQ(shape.longestChain, 3);
  EXPECT_EQ(movesFor(folder, test::keyOfFen(kStartFen)),
            (std::vector<Move>{entries[0].move, entries[1].move, entries[4].move}));
  EXPECT_EQ(movesFor(folder, test::keyOfFen(kAfterE4)), std::vector<Move>{entries[2].move});
}

TEST(BookWriter, AKeyKeepsItsFirstSeventeenMoves) {
  const MoveList legal = test::legalMovesOfFen(kStartFen);
  std::vector<BookEntry> entries;
  // The move list counts from 1. The start position has 20 legal moves, so three are beyond the
  // limit, yet its key is reported once.
  for (int i = 1; i <= legal.count; ++i)
    entries.push_back({test::keyOfFen(kStartFen), legal[i].move()});
  BookShape shape;
  makeBookFiles(entries, "", &shape);
  EXPECT_EQ(shape.moves, 17);
  EXPECT_EQ(shape.overfullKeys, std::vector<std::string>{test::keyOfFen(kStartFen)});
}

TEST(BookWriter, TheTreeIsBalancedEvenWhenTheKeysComeInOrder) {
  // A thousand positions: the two kings on a8 and h1 and three white pawns
  // on ranks 3 to 6, each with the king move h1-g1. Given in ascending key
  // order, inserting them one by one as they come would make a chain.
  std::vector<BookEntry> entries;
  // Character 0 of a key is the side and square n is character n, a8 being 1 and h1 64, so ranks 6
  // to 3 are 17 to 48. With a < b < c no key occurs twice.
  for (int a = 17; a <= 48 && entries.size() < 1000; ++a) {
    for (int b = a + 1; b <= 48 && entries.size() < 1000; ++b) {
      for (int c = b + 1; c <= 48 && entries.size() < 1000; ++c) {
        std::string key = "W" + std::string(64, '.');
        key[1] = 'k';
        key[64] = 'K';
        for (const int square : {a, b, c}) key[static_cast<std::size_t>(square)] = 'P';
        entries.push_back({key, Move{8, 8, 7, 8, 0}});
      }
    }
  }
  // The loops yield descending keys, because 'P' sorts above '.' and the pawns start on the lowest
  // squares; the sort turns them round.
  std::sort(entries.begin(), entries.end(),
            [](const BookEntry& x, const BookEntry& y) { return x.key < y.key; });
  BookShape shape;
  const BookFiles files = makeBookFiles(entries, "", &shape);
  // Nine levels hold at most 511 keys and ten hold 1023, so 10 is the least depth possible; a
  // chain would be 1000 deep.
  EXPECT_EQ(shape.treeDepth, 10);  // 2^10 > 1000
  const BookCheck check = verifyBookFiles(files);
  EXPECT_EQ(check.problems, std::vector<std::string>{});
  EXPECT_EQ(check.treeDepth, 10);
  EXPECT_EQ(check.keys, 1000);
  test::BookFolder folder;
  folder.writeBook(files);
  // Steps of 37 take in both ends, entry 0 and entry 999 (27 * 37).
  for (std::size_t i = 0; i < entries.size(); i += 37) {
    EXPECT_EQ(movesFor(folder, entries[i].key), std::vector<Move>{entries[i].move});
  }
}

}  // namespace
}  // namespace qv
