// The book the build makes from our repertoire.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "board/fen.h"
#include "board/notation.h"
#include "book/book_fixture.h"
#include "book/book_move.h"
#include "platform/disk_files.h"
#include "support/board_fixtures.h"
#include "tools/book/book_check.h"
#include "tools/book/book_tool.h"

namespace qv {
namespace {

// QV_BOOK_DIR is set by the build and names the folder with the finished book.
std::unique_ptr<FileService> builtBookFolder() {
  return makeDiskFileService({QV_BOOK_DIR, {}});
}

TEST(BuiltBook, PassesEveryCheckAndItsTreeIsShallow) {
  std::vector<std::string> problems;
  const auto folder = builtBookFolder();
  // Faults met while loading go to `problems`, those in the records to `check`; both lists have to
  // be empty.
  OpenBookFiles files = loadBookFiles(*folder, problems);
  const BookCheck check = verifyBookFiles(files.descriptionLines, *files.index, *files.data);
  EXPECT_EQ(problems, std::vector<std::string>{});
  EXPECT_EQ(check.problems, std::vector<std::string>{});
  EXPECT_EQ(check.warnings, std::vector<std::string>{});
  // Finds the smallest depth whose full tree holds all keys, the first n with 2^n > keys: for 1000
  // keys it is 10.
  int balanced = 0;
  while ((1 << balanced) <= check.keys) ++balanced;
  EXPECT_EQ(check.treeDepth, balanced);
  EXPECT_LE(check.longestChain, 17);
}

TEST(BuiltBook, EveryReplyOfTheRepertoireToE4IsFoundWithTheEngineBlack) {
  // The replies as the repertoire writes them: the second move of every
  // line that starts with e2e4.
  std::ifstream source(QV_BOOK_SOURCE);
  ASSERT_TRUE(source) << QV_BOOK_SOURCE;
  std::set<std::string> replies;
  for (std::string line; std::getline(source, line);) {
    // Without a '#', find returns npos and substr keeps the whole line.
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::vector<std::string> moves;
    for (std::string w; words >> w && moves.size() < 2;) {
      if (w.find('.') == std::string::npos) moves.push_back(w);
    }
    if (moves.size() == 2 && moves[0] == "e2e4") replies.insert(moves[1]);
  }
  // Keeps the test from passing on two empty sets if the source was not read as expected.
  ASSERT_GE(replies.size(), 5u);

  const auto files = builtBookFolder();
  const Position pos = test::positionFromFen(test::kAfterE4);
  const MoveList legal = test::legalMovesOfFen(test::kAfterE4);
  BookState book;
  test::FakeScreen screen;
  std::set<std::string> listed;
  std::set<std::string> played;
  const int count = static_cast<int>(replies.size());
  for (int i = 0; i < count; ++i) {
    // Puts r in the middle of each of `count` equal parts, so each move is picked once: with 5
    // replies r is 0.1, 0.3 and so on, and int(r * 5) + 1 runs from 1 to 5.
    test::ScriptedRandom random({(i + 0.5) / count});
    const BookMoveChoice choice =
        chooseBookMove(book, *files, screen, random, pos.board, kWhite, legal);
    played.insert(uciMoveText(choice.move));
  }
  // One row more than expected is read, so that a surplus move in the list is caught. The rows are
  // those of the last consultation.
  for (int row = 7; row < 7 + count + 1; ++row) {
    const std::string text = screen.text(row, 58, 10);
    if (text.find('-') == std::string::npos) continue;
    const std::string move = text.substr(text.find('-') + 2, 4);
    // The list has capital letters; adding 32 makes an ASCII letter small, while the digits stay
    // as they are.
    listed.insert(std::string{static_cast<char>(move[0] + 32), move[1],
                              static_cast<char>(move[2] + 32), move[3]});
  }
  EXPECT_EQ(listed, replies);
  EXPECT_EQ(played, replies);
}

}  // namespace
}  // namespace qv
