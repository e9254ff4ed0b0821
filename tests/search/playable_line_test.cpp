// A best line as it is shown: played from the root up to its first move that
// cannot be played, with the length of a mate it ends in.
#include "search/playable_line.h"

#include <gtest/gtest.h>

#include "board/make_move.h"
#include "board/movegen.h"
#include "board/notation.h"
#include "support/board_fixtures.h"

namespace qv {
namespace {

SearchRoot rootOf(std::string_view fen) {
  int side = kWhite;
  const Position pos = test::positionFromFen(fen, &side);
  return SearchRoot(pos, side);
}

TEST(PlayableLine, TheLineEndsAtTheFirstMoveThatCannotBePlayed) {
  const SearchRoot mateInOne = rootOf("7k/5Q2/6K1/8/8/8/8/8 w - - 0 1");
  // f7g7 mates; the walk's line may hold a stale move for the mated side.
  const std::vector<Move> line = {Move{6, 2, 7, 2, 0}, Move{8, 1, 8, 2, 0}, Move{7, 3, 6, 4, 0}};
  const PlayableLine playable = playableLine(mateInOne, line);
  ASSERT_EQ(playable.moves.size(), 1u);
  EXPECT_EQ(uciMoveText(playable.moves[0]), "f7g7");
  EXPECT_EQ(playable.matePlies, 1);
  // A whole line of legal moves stays whole; the all-zero move ends it.
  const SearchRoot start = rootOf("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
  const std::vector<Move> quiet = {Move{5, 8, 5, 7, 0}, Move{5, 1, 5, 2, 0}, Move{}};
  EXPECT_EQ(playableLine(start, quiet).moves.size(), 2u);
  EXPECT_EQ(playableLine(start, quiet).matePlies, 0);
}

TEST(PlayableLine, AMateCountsItsPliesAndAStalemateNone) {
  struct Case {
    const char* fen;
    std::vector<const char*> line;
    int matePlies;
  };
  const Case cases[] = {
      {"6k1/8/6K1/8/8/8/8/R7 w - - 0 1", {"a1a8"}, 1},
      {"7k/8/6K1/8/8/8/8/1R6 w - - 0 1", {"b1b7", "h8g8", "b7b8"}, 3},
      {"7k/5Q2/6K1/8/8/8/8/8 w - - 0 1", {"f7f6"}, 0},  // not yet
      {"7k/8/6K1/5Q2/8/8/8/8 w - - 0 1", {"f5f7"}, 0},  // stalemate
      {"7k/5Q2/6K1/8/8/8/8/8 w - - 0 1", {}, 0},
  };
  for (const Case& c : cases) {
    const SearchRoot root = rootOf(c.fen);
    std::vector<Move> line;
    Position pos = root.position;
    int side = root.sideToMove;
    for (const char* text : c.line) {
      MoveList legal;
      Position probe = pos;
      generateMoves(probe, side, legal);
      const auto record = findUciMove(legal, text);
      ASSERT_TRUE(record) << c.fen << " " << text;
      line.push_back(record->move());
      makeMove(pos, record->move());
      side = otherSide(side);
    }
    const PlayableLine played = playableLine(root, line);
    EXPECT_EQ(played.moves, line) << c.fen;
    EXPECT_EQ(played.matePlies, c.matePlies) << c.fen;
  }
}

}  // namespace
}  // namespace qv
