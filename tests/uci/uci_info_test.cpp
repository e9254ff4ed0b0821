// The info lines: the score and mate rule, the figures.
#include "uci/uci_info.h"

#include <gtest/gtest.h>

#include "board/notation.h"

namespace qv::uci {
namespace {

TEST(InfoScore, CentipawnsAndTheMateRuleOfTheDisplay) {
  struct Case {
    int score;
    int depth;
    std::string_view text;
  };
  // A score beyond 18000 either way reads as a mate, its count taken from the depth alone as
  // (depth + 1) / 2 rounded down: depth 9 gives 5.
  const Case cases[] = {
      {35, 4, "cp 35"},         {-120, 7, "cp -120"},   {18000, 3, "cp 18000"},
      {-18000, 3, "cp -18000"}, {18001, 1, "mate 1"},   {19000, 2, "mate 1"},
      {18999, 3, "mate 2"},     {18999, 4, "mate 2"},   {18998, 9, "mate 5"},
      {-19000, 2, "mate -1"},   {-18999, 5, "mate -3"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(scoreText(c.score, c.depth), c.text) << c.score << " at depth " << c.depth;
  }
}

TEST(InfoLine, TheFiguresInTheirOrder) {
  // 120000 nodes in 0.25 s make 480000 nps; time is in milliseconds.
  SearchFigures figures{5, -23, 120000, 0.25, {}};
  EXPECT_EQ(infoLine(figures), "info depth 5 score cp -23 nodes 120000 nps 480000 time 250");
  // With no time elapsed nps is 0, not a division by zero.
  figures.seconds = 0.0;
  // Rows count from the top: 7 is rank 2.
  figures.pv = {Move{5, 7, 5, 5, 0}, Move{5, 2, 5, 4, 0}};
  EXPECT_EQ(infoLine(figures), "info depth 5 score cp -23 nodes 120000 nps 0 time 0 pv e2e4 e7e5");
  figures.score = 19000;
  // The trailing n proves the mate count ends at 3.
  EXPECT_EQ(infoLine(figures).substr(0, 27), "info depth 5 score mate 3 n");
}

}  // namespace
}  // namespace qv::uci
