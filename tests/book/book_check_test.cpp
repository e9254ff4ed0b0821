/*
 * Exercises the book verifier and the book dump on small books built in memory. HandBook lays out
 * index and data records with their links; a test damages some of them, joins them into BookFiles
 * and searches the problems from verifyBookFiles for the expected words. A record made by add
 * hangs on nothing until a link names it, so linking comes after adding. bookMoveProblem is also
 * tried directly on a key and a move.
 */
#include "tools/book/book_check.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "board/fen.h"
#include "board/notation.h"
#include "book/book_fixture.h"
#include "book/book_layout.h"
#include "book/book_numbers.h"

namespace qv {
namespace {

using test::entryOf;
using test::kAfterE4;

constexpr std::string_view kCastleFen = "4k3/8/8/8/8/8/8/4K2R w K - 0 1";

// A sound three-key book laid out by hand: record 1 the middle key, record 2
// the smaller (B after 1. e4), record 3 the greater (W at the start).
struct HandBook {
  HandBook() {
    for (const BookEntry& e : entries) {
      // The data link is read from data.size() before the push, plus one because records count
      // from 1: the first entry finds size 0 and gets link 1. Index record n thus points at data
      // record n.
      index.push_back(indexRecord(e.key, 0, 0, static_cast<long>(data.size()) + 1, 0));
      data.push_back(dataRecord(e.key, e.move));
    }
    setLink(1, index_field::lessLink, 2);
    setLink(1, index_field::greaterLink, 3);
  }
  // The record counts from 1 and field is a byte offset in it. The number is padded to the full
  // link width, so no digit of an earlier link is left behind.
  void setLink(std::size_t record, int field, long value) {
    const std::string text = bookNumberField(value, kBookLinkWidth);
    std::copy(text.begin(), text.end(), index[record - 1].begin() + field);
  }
  // Writes just as many bytes as key holds: a full key replaces the old one, while "X" changes the
  // side letter alone. The key starts at offset 0 in an index record and at 1 in a data record,
  // after the marker.
  void setKey(std::vector<std::uint8_t>& record, int offset, const std::string& key) {
    std::copy(key.begin(), key.end(), record.begin() + offset);
  }
  // Takes the key from entries, which add does not extend, so it works for records 1 to 3 alone.
  void setMove(std::size_t record, const Move& move) {
    data[record - 1] = dataRecord(entries[record - 1].key, move);
  }
  // A further index record and its data record; returns its number.
  long add(const BookEntry& e) {
    index.push_back(indexRecord(e.key, 0, 0, static_cast<long>(data.size()) + 1, 0));
    data.push_back(dataRecord(e.key, e.move));
    return static_cast<long>(index.size());
  }
  BookFiles files() const {
    BookFiles f;
    f.descriptionLines = {"hand made"};
    for (const auto& r : index) f.index.insert(f.index.end(), r.begin(), r.end());
    for (const auto& r : data) f.data.insert(f.data.end(), r.begin(), r.end());
    return f;
  }

  std::vector<BookEntry> entries = {entryOf(kCastleFen, "e1g1"), entryOf(kAfterE4, "e7e5"),
                                    entryOf(kStartFen, "e2e4")};
  std::vector<std::vector<std::uint8_t>> index;
  std::vector<std::vector<std::uint8_t>> data;
};

std::string allProblems(const BookCheck& check) {
  std::string all;
  for (const std::string& p : check.problems) all += p + "\n";
  return all;
}

TEST(BookCheck, ASoundBookHasNoFaultsAndItsShapeIsReported) {
  const BookCheck check = verifyBookFiles(HandBook().files());
  EXPECT_EQ(allProblems(check), "");
  EXPECT_EQ(check.keys, 3);
  EXPECT_EQ(check.moves, 3);
  EXPECT_EQ(check.treeDepth, 2);
}

// Each case pairs a change with words that must turn up among the problems. The sizes in them
// follow from records of 76 and 105 bytes: 3 * 76 - 1 = 227 for the data, 2 * 105 + 50 = 260 for
// the index.
TEST(BookCheck, EachBrokenRuleIsReported) {
  const std::string startKey = test::keyOfFen(kStartFen);
  const std::vector<std::pair<std::function<void(HandBook&)>, std::string>> cases = {
      {[](HandBook& b) {
         b.setLink(1, index_field::lessLink, 3);
         b.setLink(1, index_field::greaterLink, 2);
       },
       "record 3: key not smaller than the key of record 1, out of tree order"},
      {[](HandBook& b) { b.setLink(3, index_field::greaterLink, 1); },
       "record 1: reached a second time"},
      {[](HandBook& b) { b.setLink(2, index_field::equalLink, 2); },
       "record 2: equalLink 2 leads back to a record already reached"},
      {[&](HandBook& b) {
         // As an argument, add runs before the link is written. Record 4 bears the white start
         // key, record 2 the black key after 1. e4.
         b.setLink(2, index_field::equalLink, b.add(entryOf(kStartFen, "d2d4")));
       },
       "record 4: on the chain of record 2 with another key"},
      {[](HandBook& b) {
         const long more = b.add(entryOf(kStartFen, "d2d4"));
         b.setLink(3, index_field::equalLink, more);
         b.setLink(static_cast<std::size_t>(more), index_field::lessLink, 2);
       },
       "record 4: on the chain of record 3, its lessLink is never followed"},
      {[](HandBook& b) { b.data[0][0] = ' '; }, "record 1: data record 1 is not live"},
      {[&](HandBook& b) { b.setKey(b.data[1], 1, startKey); },
       "record 2: data record 2 has another key"},
      {[](HandBook& b) {
         // Squares are given as column, then row counted from the top: e2 is 5,7 and e5 is 5,4.
         b.setMove(3, Move{5, 7, 5, 4, 0});
       },
       "record 3: data record 3: e2e5: not a legal move for white"},
      {[](HandBook& b) {
         b.setMove(1, Move{5, 8, 7, 8, 0});
       },
       "e1g1: specialCode 0, but the move is king-side castling (1)"},
      {[](HandBook& b) {
         b.setMove(3, Move{5, 7, 5, 5, 6});
       },
       "e2e4q: specialCode 6, but the move is an ordinary move (0)"},
      {[](HandBook& b) {
         b.setMove(3, Move{0, 9, 5, 5, 0});
       },
       "the move's squares lie off the board"},
      {[](HandBook& b) { b.data[2][data_field::toX] = 'x'; },
       "data record 3: a move field is not a number"},
      {[](HandBook& b) { b.setLink(2, index_field::dataLink, 0); },
       "record 2: dataLink 0 is below 1"},
      {[](HandBook& b) { b.setLink(1, index_field::greaterLink, 9); },
       "record 1: greaterLink 9 names no record (the file has 3)"},
      {[](HandBook& b) { b.add(entryOf(kStartFen, "d2d4")); },
       "record 4: not reachable from the root"},
      {[](HandBook& b) { b.data.back().pop_back(); },
       "BOOK.DBA: 227 bytes, the last record is cut short"},
      {[](HandBook& b) { b.index.back().resize(50); },
       "BOOK.IDX: 260 bytes, the last record is cut short"},
      {[](HandBook& b) {
         // Changed in the index and the data record alike, so that the two still agree and the
         // letter itself is the fault.
         b.setKey(b.index[2], 0, "X");
         b.setKey(b.data[2], 1, "X");
       },
       "record 3: key does not start with W or B"},
      {[](HandBook& b) {
         std::string noKing(65, '.');
         noKing[0] = 'W';
         b.setKey(b.index[2], 0, noKing);
         b.setKey(b.data[2], 1, noKing);
       },
       "record 3: key does not have one king of each colour"},
      {[](HandBook& b) {
         // Black to move with white in check: no game reaches it.
         const std::string key = test::keyOfFen("4k3/8/8/8/8/8/4r3/4K3 w - - 0 1");
         std::string flipped = key;
         flipped[0] = 'B';
         b.setKey(b.index[0], 0, flipped);
         b.setKey(b.data[0], 1, flipped);
       },
       "record 1: key has the side not to move in check"},
  };
  // A fresh book per case keeps one fault out of the next. A substring is enough, as one change
  // may cause further problems besides the expected one.
  for (const auto& [breakIt, expected] : cases) {
    HandBook book;
    breakIt(book);
    const std::string problems = allProblems(verifyBookFiles(book.files()));
    EXPECT_NE(problems.find(expected), std::string::npos)
        << "expected: " << expected << "\nfound:\n"
        << problems;
  }
}

TEST(BookCheck, MoreThanSeventeenMovesForOneKeyAreAFaultAndATwiceStoredMoveAWarning) {
  HandBook book;
  const MoveList legal = test::legalMovesOfFen(kStartFen);
  long last = 3;
  // Records 4 to 20 are strung one after another onto record 3, which already holds e2e4: 1 + 17 =
  // 18 moves, one above the limit.
  for (int i = 1; i <= 17; ++i) {
    const long next = book.add({test::keyOfFen(kStartFen), legal[i].move()});
    book.setLink(static_cast<std::size_t>(last), index_field::equalLink, next);
    last = next;
  }
  const BookCheck check = verifyBookFiles(book.files());
  EXPECT_NE(allProblems(check).find("record 3: 18 moves for W rnbqkbnr/pppppppp/8/8/8/8/"
                                    "PPPPPPPP/RNBQKBNR, more than 17"),
            std::string::npos)
      << allProblems(check);
  ASSERT_EQ(check.warnings.size(), 1u);  // e2e4 is one of the twenty as well
  EXPECT_NE(check.warnings[0].find("e2e4 is stored twice"), std::string::npos) << check.warnings[0];
}

TEST(BookCheck, EnPassantAndCastlingCountAsLegalWhenThePiecesStandRight) {
  const std::string fen = "r3k2r/8/8/3pP3/8/8/8/R3K2R w KQkq d6 0 1";
  // The key is made from the board and the side alone, so the castling rights and the en passant
  // square of the FEN do not reach bookMoveProblem; where the pieces stand has to suffice.
  const std::string key = test::keyOfFen(fen);
  EXPECT_EQ(bookMoveProblem(key, Move{5, 4, 4, 3, kEnPassant}), "");
  EXPECT_EQ(bookMoveProblem(key, Move{5, 8, 3, 8, kQueenSideCastle}), "");
  std::string blackToMove = key;
  blackToMove[0] = 'B';
  EXPECT_EQ(bookMoveProblem(blackToMove, Move{5, 1, 7, 1, kKingSideCastle}), "");
  // No pawn beside to take.
  EXPECT_EQ(bookMoveProblem(key, Move{5, 4, 6, 3, kEnPassant}), "not a legal move for white");
}

TEST(BookDump, ListsEveryKeyInKeyOrderWithItsMoves) {
  HandBook book;
  book.setLink(3, index_field::equalLink, book.add(entryOf(kStartFen, "d2d4")));
  // Record 2 is no longer live: the dump puts its e7e5 in brackets but still counts it, which
  // makes 1 + 1 + 2 = 4 moves.
  book.data[1][0] = '-';
  std::ostringstream out;
  dumpBookFiles(book.files(), out);
  EXPECT_EQ(out.str(),
            "# hand made\n"
            "B rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR  (e7e5)\n"
            "W 4k3/8/8/8/8/8/8/4K2R  e1g1\n"
            "W rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR  e2e4 d2d4\n"
            "# 3 positions, 4 moves\n");
}

}  // namespace
}  // namespace qv
