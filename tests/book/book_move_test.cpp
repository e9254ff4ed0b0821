/*
 * Runs chooseBookMove against book files written to a temporary folder and checks which move comes
 * out, how it was picked and what was listed. A consultation first lists the legal book moves of
 * the position, then reseeds the random source, draws a number, and walks the book again up to the
 * pick. The scripted random source fixes the draw, and its reseed hook lets a test change the
 * files between the two passes. The book state and folder are shared by the calls within one test,
 * so a later consultation there also shows whether a changed book is noticed.
 */
#include "book/book_move.h"

#include <gtest/gtest.h>

#include "board/fen.h"
#include "board/notation.h"
#include "book/book_fixture.h"
#include "common/service_error.h"
#include "support/board_fixtures.h"

namespace qv {
namespace {

using test::BookFolder;
using test::entryOf;
using test::kAfterE4;
using test::ScriptedRandom;

// GoogleTest builds a new fixture object for each test, so no book files or book state carry over
// from one test to the next.
class BookMove : public ::testing::Test {
 protected:
  // The engine's move in `fen` with the book of `entries`.
  BookMoveChoice choose(std::string_view fen, ScriptedRandom& random) {
    int side = kWhite;
    Position pos = test::positionFromFen(fen, &side);
    // The side handed over is the opposite of the one stored by the FEN reader, while the legal
    // moves are those of the side to move.
    return chooseBookMove(book, folder.files(), random, pos.board, otherSide(side),
                          test::legalMovesOfFen(fen));
  }
  BookMoveChoice choose(std::string_view fen, double r) {
    // The single value is returned for every draw, so the result doesn't depend on how many
    // numbers a consultation takes.
    ScriptedRandom random({r});
    return choose(fen, random);
  }
  // The listed moves in engine notation.
  static std::vector<std::string> listOf(const BookMoveChoice& choice) {
    std::vector<std::string> moves;
    for (const Move& move : choice.listed) moves.push_back(uciMoveText(move));
    return moves;
  }

  // Members are destroyed in reverse order, so the book state goes while the folder still exists.
  BookFolder folder;
  BookState book;
};

TEST_F(BookMove, OneBookMoveIsListedAsMoveOneAndAlwaysPlayed) {
  folder.writeBook({entryOf(kAfterE4, "e7e5")});
  // With one move even the highest draw stays on it: 0.999 * 1 + 1 = 1.999, whose integer part is
  // 1.
  for (const double r : {0.0, 0.5, 0.999}) {
    ScriptedRandom random({r});
    const BookMoveChoice choice = choose(kAfterE4, random);
    EXPECT_EQ(choice.bookMoveCount, 1);
    EXPECT_EQ(choice.bookPick, 1);
    EXPECT_EQ(uciMoveText(choice.move), "e7e5");
    EXPECT_EQ(listOf(choice), std::vector<std::string>{"e7e5"});
    EXPECT_FALSE(choice.pickFailed);
    // The random source is new in each round, so this counts the reseeds of one consultation.
    EXPECT_EQ(random.reseeds, 1);
  }
}

TEST_F(BookMove, TheListNumbersEveryMoveAndThePickIsTheIntegerPartOfRTimesNPlusOne) {
  folder.writeBook(
      {entryOf(kAfterE4, "c7c5"), entryOf(kAfterE4, "e7e5"), entryOf(kAfterE4, "e7e6")});
  // The values sit on both sides of each boundary: 0.333 * 3 + 1 = 1.999 gives move 1, while 0.334
  // * 3 + 1 = 2.002 gives move 2.
  const std::vector<std::pair<double, std::string>> picks = {{0.0, "c7c5"},   {0.333, "c7c5"},
                                                             {0.334, "e7e5"}, {0.666, "e7e5"},
                                                             {0.667, "e7e6"}, {0.999, "e7e6"}};
  for (const auto& [r, move] : picks) {
    const BookMoveChoice choice = choose(kAfterE4, r);
    EXPECT_EQ(uciMoveText(choice.move), move) << "r = " << r;
    // The count is how far the pick pass got, not the length of the list: with r = 0.0 it is 1
    // although three moves are listed.
    EXPECT_EQ(choice.bookMoveCount, choice.bookPick);
    EXPECT_EQ(listOf(choice), (std::vector<std::string>{"c7c5", "e7e5", "e7e6"}));
  }
}

TEST_F(BookMove, APositionOutOfTheBookHasNoMoveAndNoList) {
  folder.writeBook({entryOf(kStartFen, "e2e4")});
  ScriptedRandom random({0.5});
  const BookMoveChoice choice = choose(kAfterE4, random);
  EXPECT_EQ(choice.bookMoveCount, 0);
  EXPECT_EQ(choice.bookPick, 0);
  EXPECT_TRUE(choice.listed.empty());
  EXPECT_FALSE(choice.pickFailed);
  // An empty list ends the consultation before the random source is touched.
  EXPECT_EQ(random.reseeds, 0);
}

TEST_F(BookMove, CastlingAndPromotionMovesCarryTheirSpecialCode) {
  const std::string fen = "4k3/1P6/8/8/8/8/8/R3K2R w KQ - 0 1";
  folder.writeBook(
      {entryOf(fen, "e1g1"), entryOf(fen, "e1c1"), entryOf(fen, "b7b8q"), entryOf(fen, "b7b8n")});
  // Squares are file, then row counted from the eighth rank, so e1 is 5, 8 and b7 is 2, 2. With
  // four moves, 0.6 * 4 + 1 = 3.4 picks the third.
  const std::vector<std::pair<double, Move>> picks = {
      {0.0, Move{5, 8, 7, 8, kKingSideCastle}},
      {0.3, Move{5, 8, 3, 8, kQueenSideCastle}},
      {0.6, Move{2, 2, 2, 1, kPromoteQueen}},
      {0.9, Move{2, 2, 2, 1, kPromoteKnight}},
  };
  for (const auto& [r, move] : picks) EXPECT_EQ(choose(fen, r).move, move) << "r = " << r;
  EXPECT_EQ(listOf(choose(fen, 0.0)), (std::vector<std::string>{"e1g1", "e1c1", "b7b8q", "b7b8n"}));
}

TEST_F(BookMove, ABookMoveCountsOnlyWhenItIsALegalMoveOfThePosition) {
  // The records share one key, so the lookup finds them all and only the legality check can tell
  // them apart.
  const std::string key = test::keyOfFen(kAfterE4);
  folder.writeBook(std::vector<BookEntry>{
      {key, Move{5, 2, 5, 4, 0}},   // e7e5
      {key, Move{5, 2, 5, 5, 0}},   // e7e4: the square is taken
      {key, Move{9, 0, 12, 4, 0}},  // off the board
      {key, Move{5, 2, 5, 4, 6}},   // e7e5 as a promotion
      {key, Move{4, 2, 4, 4, 0}},   // d7d5
      {key, Move{5, 7, 5, 5, 0}},   // white's e2e4 once more
  });
  // Rejected records take no number: two moves remain, and 0.99 * 2 + 1 = 2.98 picks the second,
  // d7d5, although it is the fifth record.
  const BookMoveChoice choice = choose(kAfterE4, 0.99);
  EXPECT_EQ(uciMoveText(choice.move), "d7d5");
  EXPECT_EQ(listOf(choice), (std::vector<std::string>{"e7e5", "d7d5"}));

  // With no legal book move there is no book move at all.
  folder.writeBook(std::vector<BookEntry>{{key, Move{5, 2, 5, 5, 0}}});
  const BookMoveChoice none = choose(kAfterE4, 0.5);
  EXPECT_EQ(none.bookMoveCount, 0);
  EXPECT_TRUE(none.listed.empty());
}

TEST_F(BookMove, AtMostSeventeenMovesAreListedAndPickedAmong) {
  std::vector<BookEntry> entries;
  const MoveList legal = test::legalMovesOfFen(kStartFen);
  // The test needs more than 17 legal moves to reach the limit, and the start position has 20.
  ASSERT_EQ(legal.count, 20);
  for (int i = 1; i <= legal.count; ++i) {
    entries.push_back({test::keyOfFen(kStartFen), legal[i].move()});
  }
  // The builder keeps 17; write all twenty records the long way.
  std::vector<std::vector<std::uint8_t>> index;
  std::vector<std::vector<std::uint8_t>> data;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const long n = static_cast<long>(i) + 1;
    // Numbers start at 1, and the last argument is the number of the following record, or 0 at the
    // end: the first record gets 1 and 2, the twentieth 20 and 0.
    index.push_back(indexRecord(entries[i].key, 0, 0, n, i + 1 < entries.size() ? n + 1 : 0));
    data.push_back(dataRecord(entries[i].key, entries[i].move));
  }
  // BOOK.REC has to exist as well, because a consultation without it throws.
  folder.write("BOOK.REC", "twenty\r\n");
  folder.writeRecords("BOOK.IDX", index);
  folder.writeRecords("BOOK.DBA", data);

  // The draw is scaled by the capped count: 0.999 * 17 + 1 = 17.983 gives 17, where twenty moves
  // would have given 20.
  const BookMoveChoice last = choose(kStartFen, 0.999);
  EXPECT_EQ(last.bookPick, 17);
  EXPECT_EQ(last.move, legal[17].move());
  ASSERT_EQ(last.listed.size(), 17u);
  // The legal move list counts from 1 and the listed vector from 0, hence the shift by one.
  for (int i = 1; i <= 17; ++i)
    EXPECT_EQ(last.listed[static_cast<std::size_t>(i - 1)], legal[i].move());
}

TEST_F(BookMove, FewerMovesInThePickPassThanInTheListAreAFailedPick) {
  folder.writeBook(
      {entryOf(kAfterE4, "c7c5"), entryOf(kAfterE4, "e7e5"), entryOf(kAfterE4, "e7e6")});
  ScriptedRandom random({0.9});
  // The book is rewritten in place between the two passes: only its first
  // move is left.
  random.onReseed = [&] { folder.writeBook({entryOf(kAfterE4, "c7c5")}); };
  // The pick is fixed from the three listed moves, 0.9 * 3 + 1 = 3.7, so 3. The second pass then
  // meets one move and can't reach it, which leaves the count at 0 but keeps the pick and the
  // list.
  const BookMoveChoice choice = choose(kAfterE4, random);
  EXPECT_TRUE(choice.pickFailed);
  EXPECT_EQ(choice.bookMoveCount, 0);
  EXPECT_EQ(choice.bookPick, 3);
  EXPECT_EQ(listOf(choice), (std::vector<std::string>{"c7c5", "e7e5", "e7e6"}));
}

// A rebuild renames new files into place between the list pass and the pick
// pass: the consultation goes on reading the files it opened, and plays the
// move it listed.
TEST_F(BookMove, ABookRebuiltDuringAConsultationDoesNotChangeIt) {
  folder.writeBook(
      {entryOf(kAfterE4, "c7c5"), entryOf(kAfterE4, "e7e5"), entryOf(kAfterE4, "e7e6")});
  ScriptedRandom random({0.9});
  random.onReseed = [&] {
    const BookFiles rebuilt = makeBookFiles({entryOf(kAfterE4, "c7c5")}, "rebuilt");
    // The description line is turned into bytes and given its CR LF here, because writeBinaryFiles
    // takes raw contents.
    std::vector<std::uint8_t> rec(rebuilt.descriptionLines[0].begin(),
                                  rebuilt.descriptionLines[0].end());
    rec.insert(rec.end(), {'\r', '\n'});
    // The three files are replaced in one call through the file service, unlike writeBook in the
    // test before, whose in-place rewrite does reach the running consultation.
    folder.files().writeBinaryFiles(
        {{"BOOK.REC", rec}, {"BOOK.IDX", rebuilt.index}, {"BOOK.DBA", rebuilt.data}});
  };
  const BookMoveChoice choice = choose(kAfterE4, random);
  EXPECT_EQ(choice.bookPick, 3);
  EXPECT_EQ(uciMoveText(choice.move), "e7e6");
  EXPECT_EQ(listOf(choice), (std::vector<std::string>{"c7c5", "e7e5", "e7e6"}));
  // The next consultation reads the new book.
  EXPECT_EQ(uciMoveText(choose(kAfterE4, 0.9).move), "c7c5");
}

TEST_F(BookMove, AMissingBookRecEndsTheConsultationAMissingIndexDoesNot) {
  folder.writeBook({entryOf(kAfterE4, "e7e5")});
  folder.remove("BOOK.IDX");
  // Without an index the position simply counts as out of the book.
  EXPECT_EQ(choose(kAfterE4, 0.5).bookMoveCount, 0);
  folder.remove("BOOK.REC");
  try {
    choose(kAfterE4, 0.5);
    // Reached only when choose returns normally; without it a missing exception would let the test
    // pass.
    ADD_FAILURE() << "no error";
  } catch (const ServiceError& e) {
    EXPECT_EQ(std::string(e.what()), "BOOK.REC: File not found");
  }
}

}  // namespace
}  // namespace qv
