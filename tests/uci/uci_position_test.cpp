// The position command: the setups, the moves, and what stops them.
#include "uci/uci_position.h"

#include <gtest/gtest.h>

#include "board/fen.h"
#include "uci/uci_tokens.h"

namespace qv::uci {
namespace {

struct Read {
  std::optional<UciPosition> position;
  std::vector<std::string> messages;
};

Read read(std::string_view arguments) {
  Read r;
  const auto words = splitWords(arguments);
  r.position = readPositionCommand(words, r.messages);
  return r;
}

std::string fenOf(const Read& r) {
  return r.position ? positionToFen(r.position->position, r.position->sideToMove) : "none";
}

TEST(PositionCommand, SetsUpAndPlaysTheMoves) {
  struct Case {
    std::string_view arguments;
    std::string_view fen;
  };
  const Case cases[] = {
      {"startpos", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
      {"startpos moves", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"},
      {"startpos moves e2e4 e7e5 g1f3",
       "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 0 1"},
      // Castling as the king's move; en passant; a promotion naming its piece
      // (in either case).
      {"fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1 moves e1g1 e8c8",
       "2kr3r/8/8/8/8/8/8/R4RK1 w - - 0 1"},
      {"fen 4k3/8/8/8/3p4/8/4P3/4K3 w - - 0 1 moves e2e4 d4e3", "4k3/8/8/8/8/4p3/8/4K3 w - - 0 1"},
      {"fen 4k3/1P6/8/8/8/8/8/4K3 w - - 0 1 moves b7b8N", "1N2k3/8/8/8/8/8/8/4K3 b - - 0 1"},
      // The FEN's move counters may be left out.
      {"fen 4k3/8/8/8/8/8/8/4KQ2 b - moves e8d7", "8/3k4/8/8/8/8/8/4KQ2 w - - 0 1"},
  };
  for (const Case& c : cases) {
    const Read r = read(c.arguments);
    EXPECT_EQ(fenOf(r), c.fen) << c.arguments;
    EXPECT_TRUE(r.messages.empty()) << c.arguments;
  }
}

TEST(PositionCommand, AnUnknownOrIllegalMoveEndsTheListThere) {
  const char* lists[] = {
      "startpos moves e2e4 e2e4 d7d5",  // the e2 pawn is gone
      "startpos moves e2e4 zz9 d7d5",   // not a move at all
      "startpos moves e2e4 e1g1 d7d5",  // not black's, and not legal
  };
  for (const char* list : lists) {
    const Read r = read(list);
    EXPECT_EQ(fenOf(r), "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1") << list;
    ASSERT_EQ(r.messages.size(), 1u) << list;
    EXPECT_NE(r.messages[0].find("(move 2)"), std::string::npos) << r.messages[0];
  }
  // A promotion must name its piece.
  const Read r = read("fen 4k3/1P6/8/8/8/8/8/4K3 w - - 0 1 moves b7b8");
  EXPECT_EQ(fenOf(r), "4k3/1P6/8/8/8/8/8/4K3 w - - 0 1");
  ASSERT_EQ(r.messages.size(), 1u);
  EXPECT_NE(r.messages[0].find("'b7b8'"), std::string::npos);
}

TEST(PositionCommand, WithoutAPositionNothingIsSetUp) {
  const char* refused[] = {
      "",
      "moves e2e4",
      "fen",
      "fen nonsense moves e2e4",
      "fen 8/8/8/8/8/8/8/8 w - - 0 1",       // no kings
      "fen 4k3/8/8/8/8/8/8/4QK2 w - - 0 1",  // the side not to move in check
      "pos startpos",
  };
  for (const char* arguments : refused) {
    const Read r = read(arguments);
    EXPECT_FALSE(r.position.has_value()) << arguments;
    EXPECT_EQ(r.messages.size(), 1u) << arguments;
  }
  // Words other than moves after the setup: the setup stands, no moves.
  const Read extra = read("startpos e2e4");
  EXPECT_EQ(fenOf(extra), "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  EXPECT_EQ(extra.messages.size(), 1u);
}

}  // namespace
}  // namespace qv::uci
