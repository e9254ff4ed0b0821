// The deepest ply's list made a group at a time, against the whole list
// sorted by gain as the walk sorts it: the same moves in the same order, on
// the test positions and the positions one move after them, written in
// pieces of every size.
#include "search/staged_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/make_move.h"
#include "board/movegen.h"
#include "board/notation.h"
#include "search/capture_order.h"
#include "search/differential_positions.h"
#include "search/search_node.h"
#include "support/board_fixtures.h"

namespace qv {
namespace {

// The whole tree list of `side`, sorted by gain rank, equal ranks in
// generation order.
std::vector<Move> sortedList(const SearchNode& node, int side) {
  Position pos = node.pos;
  MoveList moves;
  generateTreeMoves(pos, &node.sets, side, moves);
  std::vector<std::pair<int, Move>> ranked;
  for (int i = 1; i <= moves.count; ++i) {
    const MoveRecord& m = moves[i];
    const int target = m.specialCode == kEnPassant ? 0 : m.captured;
    ranked.emplace_back(gainRank(target, node.pos.board(m.fromX, m.fromY)), m.move());
  }
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<Move> sorted;
  for (const auto& [rank, move] : ranked) sorted.push_back(move);
  return sorted;
}

void expectSameList(const SearchNode& node, int side, int step, const std::string& where) {
  const std::vector<Move> expected = sortedList(node, side);
  StagedList staged;
  PieceReach reach;
  PlyList list{};
  if (!staged.start(node, side, reach, list)) {
    // Left to the whole list: fewer than two legal moves, or an odd board.
    EXPECT_LT(expected.size(), 2u) << where;
    return;
  }
  // As the sweep asks: one entry past the one made, in steps of `step`.
  for (int k = 1; !staged.complete() || k <= staged.filled(); k += step) staged.fill(k);
  ASSERT_EQ(staged.filled(), static_cast<int>(expected.size())) << where;
  for (int i = 1; i <= staged.filled(); ++i) {
    ASSERT_EQ(list[static_cast<unsigned>(i)], expected[static_cast<unsigned>(i - 1)])
        << where << " entry " << i << " " << uciMoveText(list[static_cast<unsigned>(i)]);
  }
}

TEST(StagedList, GivesTheSortedListInGroups) {
  int lists = 0;
  for (const std::string& fen : test::differentialPositions()) {
    int side = kWhite;
    const Position root = test::positionFromFen(fen, &side);
    expectSameList(searchNodeOf(root), side, 1, fen);
    Position listed = root;
    MoveList first;
    generateMoves(listed, side, first);
    for (int i = 1; i <= first.count; ++i) {
      Position after = root;
      makeMove(after, first[i].move());
      const std::string where = fen + " " + uciMoveText(first[i].move());
      for (int step : {1, 3, 100})
        expectSameList(searchNodeOf(after), otherSide(side), step, where);
      ++lists;
    }
  }
  EXPECT_GT(lists, 500);
}

}  // namespace
}  // namespace qv
