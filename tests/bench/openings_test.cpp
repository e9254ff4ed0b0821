/*
 * Checks how lines of text become openings, each a start position with moves to play from it, and
 * how games are dealt out over them. One test reads a mixed list and then uses the result for
 * openingOfGame; the other checks the error text for lines that cannot be read.
 */
#include "match/openings.h"

#include <gtest/gtest.h>

#include "board/fen.h"

namespace qv::bench {
namespace {

TEST(Openings, FenEpdAndMoveLinesWithNumbersAndComments) {
  std::string error;
  const auto openings =
      readOpenings({"# a file of openings", "", "1. e2e4 e7e5 2. g1f3 # the king's knight",
                    "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3",
                    "8/8/8/4k3/8/8/4P3/4K3 b - - bm Kd5; id \"epd\";", "1. d4 Nf6 2. c4 e6"},
                   &error);
  ASSERT_TRUE(openings) << error;
  // Six lines give four openings: the comment line and the blank one are skipped, and a # after
  // moves cuts off the rest.
  ASSERT_EQ(openings->size(), 4u);
  EXPECT_EQ((*openings)[0].fen, kStartFen);
  EXPECT_EQ((*openings)[0].moves, (std::vector<std::string>{"e2e4", "e7e5", "g1f3"}));
  EXPECT_EQ((*openings)[1].fen, "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3");
  EXPECT_EQ((*openings)[1].quietPlies, 2);
  EXPECT_TRUE((*openings)[1].moves.empty());
  EXPECT_EQ((*openings)[2].fen, "8/8/8/4k3/8/8/4P3/4K3 b - - 0 1");
  // Standard algebraic notation is read as well, and kept in the engines' form.
  EXPECT_EQ((*openings)[3].moves, (std::vector<std::string>{"d2d4", "g8f6", "c2c4", "e7e6"}));

  // Games 2k-1 and 2k share opening k, in turn.
  EXPECT_EQ(&openingOfGame(*openings, 1), &(*openings)[0]);
  EXPECT_EQ(&openingOfGame(*openings, 2), &(*openings)[0]);
  EXPECT_EQ(&openingOfGame(*openings, 3), &(*openings)[1]);
  // (9 - 1) / 2 = 4, which wraps round the four openings to index 0.
  EXPECT_EQ(&openingOfGame(*openings, 9), &(*openings)[0]);
  EXPECT_EQ(defaultOpenings().size(), 40u);
}

TEST(Openings, AFaultyLineIsNamed) {
  struct Case {
    std::vector<std::string> lines;
    const char* error;
  };
  // The number in front is the line's place in the list, from 1. A list without openings has no
  // line to blame, so its error has no number.
  const Case cases[] = {
      {{"e2e4", "e2e4 e2e4"}, "2: illegal move 'e2e4'"},
      {{"8/8/8/8 w"}, "1: a FEN needs its placement, side, castling and en passant fields"},
      {{"# only a comment", "  "}, "no openings"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(readOpenings(c.lines, &error));
    EXPECT_EQ(error, c.error);
  }
  std::string error;
  // All four fields are there, but the board is empty, so this gets past the field count and fails
  // as a position.
  EXPECT_FALSE(readOpenings({"8/8/8/8/8/8/8/8 w - -"}, &error));
  EXPECT_TRUE(error.starts_with("1: not a position: ")) << error;
}

}  // namespace
}  // namespace qv::bench
