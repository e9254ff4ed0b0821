// A search node follows every kind of move as the board's makeMove does, with
// its piece sets and material kept equal to those of the board after it, and
// a move made with its undo is taken back to the node it was made on.
#include "search/search_node.h"

#include <gtest/gtest.h>

#include <string>

#include "board/make_move.h"
#include "board/movegen.h"
#include "board/notation.h"
#include "support/board_fixtures.h"

namespace qv {
namespace {

void expectSameNode(const SearchNode& node, const SearchNode& expected, const std::string& what) {
  EXPECT_EQ(node.pos, expected.pos) << what;
  EXPECT_EQ(node.sets, expected.sets) << what;
  EXPECT_EQ(node.material, expected.material) << what;
}

TEST(SearchNode, FollowsEveryMoveAsTheBoardDoes) {
  const char* const fens[] = {
      // Castling both ways for both colours, rooks leaving and taken on corners.
      "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1",
      "r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1",
      "r3k2r/1B4B1/8/8/8/8/1b4b1/R3K2R w KQkq - 0 1",
      "r3k2r/1B4B1/8/8/8/8/1b4b1/R3K2R b KQkq - 0 1",
      // En passant for both colours.
      "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
      "8/8/8/2k5/3Pp3/8/8/4K3 b - d3 0 1",
      // Promotions with and without captures.
      "r3k3/1P6/8/8/8/8/6p1/4K2R w Kq - 0 1",
      "r3k3/1P6/8/8/8/8/6p1/4K2R b Kq - 0 1",
      "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
  };
  for (const char* fen : fens) {
    int side = kWhite;
    const Position root = test::positionFromFen(fen, &side);
    Position listed = root;
    MoveList moves;
    generateMoves(listed, side, moves);
    ASSERT_GT(moves.count, 0) << fen;
    for (int i = 1; i <= moves.count; ++i) {
      const Move move = moves[i].move();
      Position expected = root;
      makeMove(expected, move);
      SearchNode node = searchNodeOf(root);
      makeNodeMove(node, move);
      const SearchNode fresh = searchNodeOf(expected);
      EXPECT_EQ(node.pos, expected) << fen << " " << uciMoveText(move);
      EXPECT_EQ(node.sets, fresh.sets) << fen << " " << uciMoveText(move);
      EXPECT_EQ(node.material, fresh.material) << fen << " " << uciMoveText(move);
      // Made with its undo and taken back, the move leaves the node as it was.
      SearchNode undone = searchNodeOf(root);
      NodeUndo undo;
      makeNodeMove(undone, move, undo);
      expectSameNode(undone, node, std::string(fen) + " " + uciMoveText(move));
      unmakeNodeMove(undone, undo);
      expectSameNode(undone, searchNodeOf(root),
                     std::string(fen) + " " + uciMoveText(move) + " back");
    }
    // The same for the capture list's form of a move.
    SearchNode node = searchNodeOf(root);
    CaptureList captures;
    PieceReach reach;
    generateCaptures(node.pos, node.sets, side, captures, reach);
    for (int i = 0; i < captures.count; ++i) {
      const Capture& c = captures.list[static_cast<std::size_t>(i)];
      SearchNode expected = searchNodeOf(root);
      makeNodeMove(expected, c.move());
      NodeUndo undo;
      makeNodeMove(node, c, undo);
      expectSameNode(node, expected, std::string(fen) + " capture " + uciMoveText(c.move()));
      unmakeNodeMove(node, undo);
      expectSameNode(node, searchNodeOf(root), std::string(fen) + " back " + uciMoveText(c.move()));
    }
  }
}

}  // namespace
}  // namespace qv
