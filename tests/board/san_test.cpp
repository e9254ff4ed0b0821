#include "board/san.h"

#include <gtest/gtest.h>

#include "board/fen.h"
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

}  // namespace
}  // namespace qv
