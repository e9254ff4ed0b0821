// The search's lists against the literal generator: the full legal list with
// the moves onto a king in check listed, record for record, and the
// horizon's candidates as the filter of the full list would pick them, on
// many positions and on odd boards.
#include <gtest/gtest.h>

#include <array>
#include <random>

#include "board/attacks.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/notation.h"
#include "board/reference_movegen.h"
#include "search/differential_positions.h"
#include "search/search_node.h"
#include "support/board_fixtures.h"

namespace qv {
namespace {

// `kept`, when given, is a reach of the side's pieces kept from its earlier
// capture lists, as the search keeps one.
void expectSameAsTheBoard(const Position& original, int side, const std::string& where,
                          PieceReach* kept = nullptr) {
  // Where the side not to move is in check, the search's generators list the
  // moves that take its king as well, which the board's generator never
  // does; the literal one lists them on request.
  Position boardPos = original;
  Position probe = original;
  findKings(probe);
  MoveList expected;
  if (isKingAttacked(probe, otherSide(side))) {
    reference::generateMoves(boardPos, side, expected, reference::KingCaptures::kListed);
  } else {
    generateMoves(boardPos, side, expected);
  }

  Position pos = original;
  MoveList full;
  generateTreeMoves(pos, nullptr, side, full);
  ASSERT_EQ(full.count, expected.count) << where;
  for (int i = 1; i <= full.count; ++i) ASSERT_EQ(full[i], expected[i]) << where << " entry " << i;
  EXPECT_EQ(pos, original) << where;
  const SearchNode fromSets = searchNodeOf(original);
  generateTreeMoves(pos, &fromSets.sets, side, full);
  ASSERT_EQ(full.count, expected.count) << where;
  for (int i = 1; i <= full.count; ++i) ASSERT_EQ(full[i], expected[i]) << where << " entry " << i;
  EXPECT_EQ(pos, original) << where;

  std::vector<MoveRecord> wanted;
  for (int i = 1; i <= expected.count; ++i) {
    const MoveRecord& r = expected[i];
    const bool captures = side == kWhite ? r.captured < 0 : r.captured > 0;
    if (captures || expected.count == 1 || r.specialCode == kPromoteQueen) wanted.push_back(r);
  }
  Position forKing = original;
  const bool inCheck = isKingAttacked(forKing, side);
  // From the board (the walk with the capture recorder), and by the capture
  // scan from a search node's piece sets, with a fresh reach and with the
  // reach kept.
  SearchNode node = searchNodeOf(original);
  enum class From { kBoard, kSets, kKeptReach };
  for (From from : {From::kBoard, From::kSets, From::kKeptReach}) {
    if (from == From::kKeptReach && kept == nullptr) continue;
    CaptureList candidates;
    if (from == From::kBoard) {
      generateCaptures(pos, side, candidates);
      EXPECT_EQ(pos.board, original.board) << where;
    } else {
      PieceReach fresh;
      generateCaptures(node.pos, node.sets, side, candidates, from == From::kSets ? fresh : *kept);
      EXPECT_EQ(node.pos, original) << where;
    }
    const std::string what = where + (from == From::kSets        ? " (sets)"
                                      : from == From::kKeptReach ? " (kept reach)"
                                                                 : "");
    EXPECT_EQ(candidates.legalCount, expected.count < 2 ? expected.count : 2) << what;
    EXPECT_EQ(candidates.inCheck, inCheck) << what;
    ASSERT_EQ(candidates.count, static_cast<int>(wanted.size())) << what;
    for (int i = 0; i < candidates.count; ++i) {
      const Capture& c = candidates.list[static_cast<std::size_t>(i)];
      ASSERT_EQ(c.record(), wanted[static_cast<std::size_t>(i)]) << what << " candidate " << i;
      EXPECT_EQ(c.mover, original.board(c.move().fromX, c.move().fromY)) << what;
    }
  }
  // The attack test of each king, as the board's.
  for (int s : {kWhite, kBlack}) {
    Position copy = original;
    EXPECT_EQ(kingAttacked(original, s), isKingAttacked(copy, s)) << where;
  }
}

TEST(SearchGenerators, AgreeWithTheBoardOnTreesAndPlayouts) {
  std::mt19937 random(12345);
  int positions = 0;
  for (const std::string& fen : test::differentialPositions()) {
    int side = kWhite;
    const Position root = test::positionFromFen(fen, &side);
    // Two plies of the tree; the other side's reach kept from one reply to
    // the next, as for the leaves of one node.
    MoveList first;
    Position p = root;
    generateMoves(p, side, first);
    expectSameAsTheBoard(root, side, fen);
    PieceReach replies;
    for (int i = 1; i <= first.count; ++i) {
      Position a = root;
      makeMove(a, first[i].move());
      expectSameAsTheBoard(a, otherSide(side), fen + " " + uciMoveText(first[i].move()), &replies);
      ++positions;
    }
    // Random playouts, with a search node following the board and each
    // side's reach kept through the game.
    for (int game = 0; game < 4; ++game) {
      Position g = root;
      SearchNode node = searchNodeOf(root);
      std::array<PieceReach, 2> kept{};
      int mover = side;
      for (int ply = 0; ply < 60; ++ply) {
        MoveList moves;
        generateMoves(g, mover, moves);
        if (moves.count == 0) break;
        const Move move = moves[static_cast<int>(random() % moves.count) + 1].move();
        makeMove(g, move);
        makeNodeMove(node, move);
        const SearchNode fresh = searchNodeOf(g);
        ASSERT_EQ(node.pos, g) << fen << " " << uciMoveText(move);
        ASSERT_EQ(node.sets, fresh.sets) << fen << " " << uciMoveText(move);
        ASSERT_EQ(node.material, fresh.material) << fen << " " << uciMoveText(move);
        mover = otherSide(mover);
        expectSameAsTheBoard(g, mover, fen + " playout", &kept[static_cast<std::size_t>(mover)]);
        ++positions;
      }
    }
  }
  EXPECT_GT(positions, 5000);
}

// Sides with none, one or two legal moves, where the candidates' legal
// count is settled by counting from the look from the king.
TEST(SearchGenerators, AgreeWithTheBoardWhereFewMovesAreLegal) {
  const char* const fens[] = {
      "k7/1Q6/1K6/8/8/8/8/8 b - - 0 1",      // mated
      "k7/8/1Q6/8/8/8/8/7K b - - 0 1",       // stalemated
      "k7/1R6/8/8/8/8/8/1R5K b - - 0 1",     // stalemated beside a rook it may not take
      "k7/8/8/8/8/8/8/1R5K b - - 0 1",       // one move, a quiet one
      "k7/1R6/8/8/8/8/8/7K b - - 0 1",       // one move, a capture
      "7k/8/8/8/8/8/5PPP/r3K2R w K - 0 1",   // in check: two king steps
      "7k/8/8/8/8/3n4/8/R3K2q w Q - 0 1",    // in check by two
      "8/8/8/8/k2Pp2Q/8/8/3K4 b - d3 0 1",   // en passant would expose the king
      "8/8/8/2k5/3Pp3/8/8/4K3 b - d3 0 1",   // en passant takes the checker
      "4k3/8/8/8/8/8/p7/7K b - - 0 1",       // a pawn's step onto the last row
      "1n2k3/P7/8/8/8/8/8/K7 w - - 0 1",     // a capture-promotion beside a step
      "4k3/8/8/8/8/8/5r2/4K2R w K - 0 1",    // a capture; castling through an attack
      "4k3/8/8/8/8/3p1p2/8/4K2R w K - 0 1",  // castling beside enemy pawns
  };
  for (const char* fen : fens) {
    int side = kWhite;
    const Position pos = test::positionFromFen(fen, &side);
    expectSameAsTheBoard(pos, side, fen);
    // The other side, to move where the side to move stands in check, may
    // take its king (the mated one's king by the capture the check gives).
    expectSameAsTheBoard(pos, otherSide(side), std::string(fen) + " (other side)");
  }
}

TEST(SearchGenerators, AgreeWithTheBoardOnOddBoards) {
  const char* const placements[] = {
      "K6k/8/8/8/8/8/8/K7",  // two white kings
      "8/8/8/3k4/8/8/8/8",   // no white king
      "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR",
      "QQQQQQQQ/QQQQQQQQ/QQQQQQQQ/QQQkQQQQ/8/8/8/K7",
      "R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1",  // 218 moves for white
      "4k3/8/8/2b5/8/8/8/4K2R",                      // a castling state of 1 with the path attacked
  };
  for (const char* placement : placements) {
    Position pos = test::positionFromPlacement(placement);
    pos.board.stateCell(state::whiteKingSideCastle) = 1;
    pos.board.stateCell(state::whiteQueenSideCastle) = 1;
    for (int side : {kWhite, kBlack}) expectSameAsTheBoard(pos, side, placement);
    // King squares pointing at another square than the king's.
    Position stale = pos;
    stale.whiteKingX = 4;
    stale.whiteKingY = 4;
    stale.blackKingX = 1;
    stale.blackKingY = 8;
    for (int side : {kWhite, kBlack})
      expectSameAsTheBoard(stale, side, std::string(placement) + " stale");
  }
}

}  // namespace
}  // namespace qv
