#include "board/san.h"

#include <gtest/gtest.h>

#include "board/fen.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/notation.h"
#include "support/board_fixtures.h"

namespace qv {
namespace {

// The move `san` names in `fen` (engine-protocol form), or the error.
std::string find(std::string_view fen, std::string_view san) {
  int side = kWhite;
  Position pos = test::positionFromFen(fen, &side);
  MoveList moves;
  generateMoves(pos, side, moves);
  std::string error;
  const auto record = findSanMove(pos.board, moves, san, &error);
  return record ? uciMoveText(record->move()) : error;
}

TEST(SanMove, PiecesSquaresDisambiguationAndSigns) {
  // Knights on b1 and f3 both reach d2; rooks on a1 and a5 both reach a3.
  const std::string fen = "4k3/8/8/R7/8/5N2/8/RN2K3 w - - 0 1";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Nd2", "ambiguous move"},  {"Nbd2", "b1d2"},          {"Nfd2", "f3d2"},
      {"Nf3d2", "f3d2"},          {"Ra3", "ambiguous move"}, {"R1a3", "a1a3"},
      {"R5a3+", "a5a3"},          {"Nxe5", "f3e5"},          {"Ke2!?", "e1e2"},
      {"Rb1", "illegal move"},    {"e4", "illegal move"},    {"O-O", "illegal move"},
      {"Zz9", "unreadable move"}, {"", "unreadable move"},   {"Nbbd2", "unreadable move"},
  };
  for (const auto& [san, expected] : cases) EXPECT_EQ(find(fen, san), expected) << san;
  EXPECT_EQ(find(kStartFen, "e4"), "e2e4");
  EXPECT_EQ(find(kStartFen, "Nf3"), "g1f3");
  EXPECT_EQ(find("4k3/1P6/8/8/8/8/8/4K2R w K - 0 1", "b8=N"), "b7b8n");
  EXPECT_EQ(find("4k3/1P6/8/8/8/8/8/4K2R w K - 0 1", "b8Q#"), "b7b8q");
  EXPECT_EQ(find("4k3/1P6/8/8/8/8/8/4K2R w K - 0 1", "b8"), "illegal move");
  EXPECT_EQ(find("4k3/1P6/8/8/8/8/8/4K2R w K - 0 1", "0-0"), "e1g1");
}

TEST(SanMove, TheTextOfEveryLegalMoveReadsBackAsThatMove) {
  for (const char* fen : {
           "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
           "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
           "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq - 0 1",
           "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1",
           "4k3/8/8/3pP3/8/1Q3Q2/8/1Q2K3 w - d6 0 1",
       }) {
    int side = kWhite;
    Position pos = test::positionFromFen(fen, &side);
    MoveList moves;
    generateMoves(pos, side, moves);
    for (int i = 1; i <= moves.count; ++i) {
      const std::string san = sanText(pos.board, moves, moves[i]);
      const auto back = findSanMove(pos.board, moves, san);
      ASSERT_TRUE(back) << fen << ": " << san;
      EXPECT_EQ(*back, moves[i]) << fen << ": " << san;
    }
  }
}

// The texts a game's record writes where SAN is subtle, each read back as
// its move.
TEST(SanMove, SubtleMovesAreWrittenWithTheirDisambiguationPromotionAndSigns) {
  const struct {
    const char* fen;
    const char* move;
    const char* san;
  } cases[] = {
      // Knights by file, rooks by rank, queens by file, by rank and by both.
      {"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "b1d2", "Nbd2"},
      {"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "f3d2", "Nfd2"},
      {"4k3/8/8/R7/8/8/8/R3K3 w - - 0 1", "a1a3", "R1a3"},
      {"4k3/8/8/R7/8/8/8/R3K3 w - - 0 1", "a5a3", "R5a3"},
      {"r3r1k1/8/8/8/8/8/8/7K b - - 0 1", "e8d8", "Red8"},
      {"4k3/8/8/8/8/Q7/8/Q1Q1K3 w - - 0 1", "c1b2", "Qcb2"},
      {"4k3/8/8/8/8/Q7/8/Q1Q1K3 w - - 0 1", "a3b2", "Q3b2"},
      {"4k3/8/8/8/8/Q7/8/Q1Q1K3 w - - 0 1", "a1b2", "Qa1b2"},
      // The knight on f3 is pinned to its king: the one on b1 alone reaches d2.
      {"4k3/8/8/8/4b3/5N2/8/1N5K w - - 0 1", "b1d2", "Nd2"},
      // A rook and a queen that reach the same square are no ambiguity.
      {"4k3/8/8/8/8/8/8/R2QK3 w - - 0 1", "a1c1", "Rc1"},
      // Promotions, with and without a capture, and under-promotions.
      {"8/1P6/7k/8/8/8/8/K7 w - - 0 1", "b7b8q", "b8=Q"},
      {"8/1P6/7k/8/8/8/8/K7 w - - 0 1", "b7b8n", "b8=N"},
      {"r1r4k/1P6/8/8/8/8/8/7K w - - 0 1", "b7a8r", "bxa8=R"},
      {"r1r4k/1P6/8/8/8/8/8/7K w - - 0 1", "b7c8q", "bxc8=Q+"},
      {"r1r4k/1P6/8/8/8/8/8/7K w - - 0 1", "b7c8n", "bxc8=N"},
      {"8/8/8/8/8/7k/6p1/K7 b - - 0 1", "g2g1q", "g1=Q+"},
      {"6k1/4P3/6K1/8/8/8/8/8 w - - 0 1", "e7e8q", "e8=Q#"},
      {"6k1/4P3/6K1/8/8/8/8/8 w - - 0 1", "e7e8n", "e8=N"},
      // Both castlings, one of them giving check.
      {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", "O-O"},
      {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8c8", "O-O-O"},
      {"5k2/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1", "O-O+"},
      // En passant, once giving check.
      {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", "exd6"},
      {"8/2k5/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", "exd6+"},
      // Check, check by discovery, mate; a capture that mates.
      {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "a1a8", "Ra8+"},
      {"4k3/8/8/8/8/8/4N3/4RK2 w - - 0 1", "e2c3", "Nc3+"},
      {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "a1a8", "Ra8#"},
      {"rnbqkbnr/pppp1ppp/8/4p3/6P1/5P2/PPPPP2P/RNBQKBNR b KQkq - 0 2", "d8h4", "Qh4#"},
      {"6rk/6pp/7N/8/8/8/8/4K2R w K - 0 1", "h6f7", "Nf7#"},
  };
  for (const auto& c : cases) {
    int side = kWhite;
    Position pos = test::positionFromFen(c.fen, &side);
    MoveList moves;
    generateMoves(pos, side, moves);
    const auto record = findUciMove(moves, c.move);
    ASSERT_TRUE(record) << c.fen << " " << c.move;
    EXPECT_EQ(sanTextWithSign(pos, side, moves, *record), c.san) << c.fen << " " << c.move;
    const auto back = findSanMove(pos.board, moves, c.san);
    EXPECT_TRUE(back && *back == *record) << c.fen << " " << c.san;
  }
}

// A game's line of texts stops at the first move that is not legal.
TEST(SanMove, ALineIsWrittenUpToItsFirstIllegalMove) {
  const auto line = [](const std::vector<std::string>& uci) {
    FenPosition start = *positionFromFen(kStartFen);
    std::vector<Move> moves;
    Position pos = start.position;
    int side = kWhite;
    for (const std::string& text : uci) {
      MoveList legal;
      generateMoves(pos, side, legal);
      const auto record = findUciMove(legal, text);
      moves.push_back(record ? record->move() : Move{5, 7, 5, 3, 0});
      if (record) makeMove(pos, record->move());
      side = otherSide(side);
    }
    return sanLine(start, moves);
  };
  EXPECT_EQ(line({"f2f3", "e7e5", "g2g4", "d8h4"}),
            (std::vector<std::string>{"f3", "e5", "g4", "Qh4#"}));
  EXPECT_EQ(line({"e2e4", "e7e5", "e1e3", "b8c6"}), (std::vector<std::string>{"e4", "e5"}));
}

}  // namespace
}  // namespace qv
