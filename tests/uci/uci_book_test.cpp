// The protocol's book: the game's choice without a panel, its failures as
// a problem to report instead of the end of the program.
#include "uci/uci_book.h"

#include <gtest/gtest.h>

#include "board/notation.h"
#include "book/book_fixture.h"
#include "support/board_fixtures.h"

namespace qv::uci {
namespace {

using test::entryOf;
using test::kAfterE4;

TEST(UciBook, TheBookMoveOrWhyThereIsNone) {
  test::BookFolder folder;
  folder.writeBook(
      {entryOf(kAfterE4, "c7c5"), entryOf(kAfterE4, "e7e5"), entryOf(kAfterE4, "e7e6")});
  BookState book;
  int side = kWhite;
  const Position pos = test::positionFromFen(kAfterE4, &side);
  const SearchRoot root(pos, side);

  test::ScriptedRandom random({0.5});
  UciBookAnswer answer = bookMoveFor(book, folder.files(), random, root);
  ASSERT_TRUE(answer.move);
  EXPECT_EQ(uciMoveText(*answer.move), "e7e5");
  EXPECT_EQ(answer.problem, "");

  // The book rewritten in place between the list and the pick: a failed
  // pick is reported, and the book's state starts afresh.
  test::ScriptedRandom changing({0.9});
  changing.onReseed = [&] { folder.writeBook({entryOf(kAfterE4, "c7c5")}); };
  answer = bookMoveFor(book, folder.files(), changing, root);
  EXPECT_FALSE(answer.move);
  EXPECT_EQ(answer.problem, "I'M NOT SUPPOSED TO STOP HERE!!!");
  EXPECT_TRUE(book.bookParam[1].empty());

  folder.remove("BOOK.REC");
  answer = bookMoveFor(book, folder.files(), random, root);
  EXPECT_FALSE(answer.move);
  EXPECT_EQ(answer.problem, "BOOK.REC: File not found");
}

}  // namespace
}  // namespace qv::uci
