#include <gtest/gtest.h>

#include "board/attacks.h"
#include "board/fen.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/position_key.h"
#include "game/fen_import.h"
#include "support/board_text.h"

namespace qv {
namespace {

std::string keyAfter(const std::string& line, Board board, int* side = nullptr) {
  const int s = importFenLine(line, board);
  if (side) *side = s;
  return buildPositionKey(board);
}

std::string rows(std::initializer_list<const char*> eight) {
  std::string key;
  for (const char* r : eight) key += r;
  return key;
}

TEST(FenImport, TheLongestLineIsRead) {
  EXPECT_EQ(
      longestLine({"8/8 w", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "short"}),
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  EXPECT_EQ(longestLine({"abc", "xyz"}), "abc");
  EXPECT_EQ(longestLine({}), "");
}

TEST(FenImport, PlacementSideAndItsQuirks) {
  const std::string start(kStartFen);
  const Board empty;
  Board full = startBoard();
  struct Case {
    const char* name;
    std::string line;
    const Board& before;
    std::string key;
    int side;
  };
  const std::string startKey = buildPositionKey(startBoard());
  const Case cases[] = {
      {"StartWhite", start, empty, startKey, kWhite},
      {"StartBlack", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1", empty, startKey,
       kBlack},
      {"UpperCaseB", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR B", empty, startKey, kBlack},
      {"PlacementOnly", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", empty, startKey, kWhite},
      {"EmptyLineKeepsEverything", "", full, startKey, kWhite},
      // A short rank keeps the old pieces after its last square.
      {"ShortRank", "4k/8/8/8/8/8/8/8 w", full,
       rows({"....kbnr", "........", "........", "........", "........", "........", "........",
             "........"}),
       kWhite},
      // A ninth piece starts the next row; the digit run past the row's end
      // writes nothing beyond column 8.
      {"LongRank", "ppppppppp7/8/8/8/8/8/8 w", empty,
       rows({"pppppppp", "p.......", "........", "........", "........", "........", "........",
             "........"}),
       kWhite},
      // Seven ranks: the fields after the blank become pieces on row 8.
      {"SevenRanks", "8/8/8/8/8/8/8 w KQkq - 0 1", empty,
       rows({"........", "........", "........", "........", "........", "........", "........",
             "KQkq...."}),
       kWhite},
      {"OtherCharactersSkipped", "r9x0n6/8/8/8/8/8/8/8 b", full,
       rows({"rn......", "........", "........", "........", "........", "........", "........",
             "........"}),
       kBlack},
  };
  for (const Case& c : cases) {
    int side = -1;
    EXPECT_EQ(keyAfter(c.line, c.before, &side), c.key) << c.name;
    EXPECT_EQ(side, c.side) << c.name;
  }
}

TEST(FenImport, TheStateRowComesFromTheLineNotFromTheOldGame) {
  Board old = startBoard();
  old.stateCell(state::lastFromX) = 5;  // an old double step e2-e4
  old.stateCell(state::lastFromY) = 7;
  old.stateCell(state::lastToX) = 5;
  old.stateCell(state::lastToY) = 5;
  struct Case {
    const char* line;
    std::array<int, 8> stateRow;
  };
  for (const Case& c : {
           Case{"r3k2r/8/8/8/8/8/8/R3K2R w Kq - 0 1", {1, 0, 0, 1, 0, 0, 0, 0}},
           Case{"r3k2r/8/8/8/8/8/8/R3K2R w - - 0 1", {0, 0, 0, 0, 0, 0, 0, 0}},
           Case{"r3k2r/8/8/8/8/8/8/R3K2R w", {1, 1, 1, 1, 0, 0, 0, 0}},
           Case{"r3k3/8/8/8/8/8/8/4K2R w", {1, 0, 0, 1, 0, 0, 0, 0}},
           Case{"4k3/8/8/8/8/8/8/R3K2R w KQkq", {1, 1, 0, 0, 0, 0, 0, 0}},
           Case{"rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 3",
                {1, 1, 1, 1, 4, 2, 4, 4}},
           Case{"rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq xx 0 3",
                {1, 1, 1, 1, 0, 0, 0, 0}},
       }) {
    Board board = old;
    importFenLine(c.line, board);
    for (int cell = 1; cell <= 8; ++cell) {
      EXPECT_EQ(board.stateCell(cell), c.stateRow[cell - 1]) << c.line << " cell " << cell;
    }
  }
}

// FEN.IN may hold a position whose side not to move is in check. The side to
// move then has no move that takes that king, and every move it has leaves
// both kings on the board, also for the replies.
TEST(FenImport, ACheckedKingOfTheSideNotToMoveIsNeverTaken) {
  for (const char* line : {
           "4k3/4R3/8/8/8/8/8/4K3 w",  // rook beside the king
           "4k3/8/8/8/8/8/8/Q3K3 w",   // queen from afar on the diagonal
           "4k3/8/3N4/8/8/8/8/4K3 w",  // knight
           "4k3/3P4/8/8/8/8/8/4K3 w",  // pawn
           "8/8/8/3kK3/8/8/8/8 w",     // the kings touch
           "8/8/8/3kK3/8/8/8/8 b",     // the same, black to move
           "4k3/8/8/8/8/8/5n2/4K3 b",  // knight against the white king
           "2k5/8/8/8/8/8/8/4K2q b",   // queen along the first rank
           "3b4/4K3/8/8/8/8/8/k7 b",   // a bishop on black's back rank
       }) {
    Board board = startBoard();
    const int side = importFenLine(line, board);
    Position pos;
    pos.board = board;
    findKings(pos);
    MoveList moves;
    generateMoves(pos, side, moves);
    ASSERT_GT(moves.count, 0) << line;
    const int enemyKing = side == kWhite ? -kKing : kKing;
    for (int i = 1; i <= moves.count; ++i) {
      const MoveRecord& r = moves[i];
      EXPECT_NE(r.captured, enemyKing) << line << " move " << i;
      Position after = pos;
      makeMove(after, r.move());
      EXPECT_EQ(test::countOf(after.board, kKing), 1) << line << " move " << i;
      EXPECT_EQ(test::countOf(after.board, -kKing), 1) << line << " move " << i;
      MoveList replies;
      generateMoves(after, otherSide(side), replies);
      for (int j = 1; j <= replies.count; ++j) {
        EXPECT_NE(replies[j].captured, -enemyKing) << line << " move " << i << " reply " << j;
      }
    }
  }
}

}  // namespace
}  // namespace qv
