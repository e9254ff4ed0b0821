// The strength setting: the levels of the ratings, the choice among
// near-equal root moves, and the moves a level plays.
#include "uci/uci_strength.h"

#include <gtest/gtest.h>

#include <memory>

#include "board/attacks.h"
#include "board/fen.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/notation.h"
#include "eval/piece_values.h"
#include "platform/clock.h"
#include "platform/random_source.h"

namespace qv::uci {
namespace {

TEST(StrengthChoice, PicksByWeightAmongTheNearEqual) {
  struct Case {
    std::vector<int> scores;
    int margin;
    double random;
    std::size_t expected;
    int bestShare = 0;
  };
  // Weights: margin + 1 less the distance from the best; beyond the margin 0.
  const Case cases[] = {
      {{10, 5, -100}, 10, 0.0, 0},     // weights 11, 6, 0 of 17
      {{10, 5, -100}, 10, 0.64, 0},    // 10.9 of 17
      {{10, 5, -100}, 10, 0.65, 1},    // 11.05 of 17
      {{10, 5, -100}, 10, 0.9999, 1},  // never the one 110 below
      {{-100, 5, 10}, 10, 0.0, 1},     // the order of the list counts, not the score
      {{-100, 5, 10}, 10, 0.9999, 2},
      {{10, 5, -100}, 0, 0.9999, 0},                      // no margin: the best
      {{3, 7, 7, 1}, 0, 0.9999, 1},                       // the first of equal bests
      {{3, 7, 7, 1}, 6, 0.0, 0},                          // weights 3, 7, 7, 1 of 18
      {{3, 7, 7, 1}, 6, 0.5, 1},                          // 9 of 18
      {{3, 7, 7, 1}, 6, 0.6, 2},                          // 10.8 of 18
      {{3, 7, 7, 1}, 6, 0.99, 3},                         // 17.8 of 18
      {{kMateScore, kMateScore - 5, 0}, 300, 0.9999, 0},  // a mate is never left
      {{42}, 300, 0.5, 0},
      // A share of 40%: below 0.4 the best; the rest of the range as above.
      {{-100, 5, 10}, 10, 0.39, 2, 40},
      {{-100, 5, 10}, 10, 0.4, 1, 40},   // 0 of the rest
      {{-100, 5, 10}, 10, 0.6, 1, 40},   // 1/3 of the rest: 5.7 of 17
      {{-100, 5, 10}, 10, 0.65, 2, 40},  // 0.42 of the rest: 7.1 of 17
      {{-100, 5, 10}, 10, 0.9999, 2, 40},
      {{10, 5, -100}, 10, 0.9999, 0, 100},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(chooseNearEqual(c.scores, c.margin, c.bestShare, c.random), c.expected)
        << "margin " << c.margin << " share " << c.bestShare << " random " << c.random;
  }
}

TEST(StrengthLevels, DepthRisesAndMarginFallsWithTheRating) {
  StrengthLevel previous = strengthLevel(kLeastElo);
  EXPECT_GE(previous.depth, 2);
  EXPECT_GT(previous.margin, 0);
  for (int elo = kLeastElo + 10; elo <= kFullStrengthElo; elo += 10) {
    const StrengthLevel level = strengthLevel(elo);
    EXPECT_GE(level.depth, previous.depth) << elo;
    if (level.depth == previous.depth) {
      EXPECT_LE(level.margin, previous.margin) << elo;
      EXPECT_GE(level.bestShare, previous.bestShare) << elo;
    }
    EXPECT_GE(level.margin, 0) << elo;
    EXPECT_TRUE(level.bestShare >= 0 && level.bestShare <= 100) << elo;
    previous = level;
  }
  // Ratings outside the range play at its ends.
  EXPECT_EQ(strengthLevel(0).margin, strengthLevel(kLeastElo).margin);
  EXPECT_EQ(strengthLevel(0).depth, strengthLevel(kLeastElo).depth);
  EXPECT_EQ(strengthLevel(9999).margin, strengthLevel(kFullStrengthElo).margin);
  EXPECT_EQ(strengthLevel(9999).depth, strengthLevel(kFullStrengthElo).depth);
}

TEST(StrengthLevels, MeasuredRatingsPlayTheParametersTheyWereMeasuredWith) {
  // The ends of the bands, where the margin falls as well as where it stays.
  struct Case {
    int elo;
    int depth;
    int margin;
    int bestShare;
  };
  const Case cases[] = {{800, 2, 86, 0}, {1000, 2, 12, 0}, {1150, 2, 9, 0},   {1200, 3, 14, 0},
                        {1250, 3, 8, 0}, {1300, 3, 8, 10}, {1450, 3, 8, 100}, {1500, 4, 0, 0}};
  for (const Case& c : cases) {
    const StrengthLevel level = strengthLevel(c.elo);
    EXPECT_EQ(level.depth, c.depth) << c.elo;
    EXPECT_EQ(level.margin, c.margin) << c.elo;
    EXPECT_EQ(level.bestShare, c.bestShare) << c.elo;
  }
}

class FixedHost : public SearchHost {
 public:
  double clock() override { return 0.0; }
  bool stopRequested() override { return false; }
};

struct Played {
  std::string move;
  int score = 0;
};

// The moves a level plays in `fen`, one for each scripted random value.
std::vector<Played> playedMoves(std::string_view fen, const StrengthLevel& level,
                                const std::vector<double>& randoms) {
  const auto setup = positionFromFen(fen);
  EXPECT_TRUE(setup.has_value()) << fen;
  ManualClock clock;
  ClockSeededRandom random(clock);
  random.script(randoms);
  FixedHost host;
  auto engine = std::make_unique<Engine>();
  const SearchRoot root(setup->position, setup->sideToMove);
  std::vector<Played> played;
  for (std::size_t i = 0; i < randoms.size(); ++i) {
    const StrengthAnswer answer =
        searchAtStrength(*engine, root, level, SearchLimits{}, 0.0, host, random);
    EXPECT_TRUE(answer.move.has_value());
    if (!answer.move) break;
    EXPECT_FALSE(answer.line.empty());
    if (!answer.line.empty()) {
      EXPECT_EQ(answer.line.front(), *answer.move);
    }
    played.push_back({uciMoveText(*answer.move), answer.score});
  }
  return played;
}

TEST(StrengthSearch, TheScriptedRandomPicksAmongTheNearEqual) {
  constexpr std::string_view kStart = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
  // The start position has many moves within a few centipawns of each other.
  const auto wide = playedMoves(kStart, StrengthLevel{2, 300}, {0.0, 0.9999, 0.0});
  ASSERT_EQ(wide.size(), 3u);
  EXPECT_NE(wide[0].move, wide[1].move);
  EXPECT_EQ(wide[0].move, wide[2].move);  // the same value, the same move
  // Without a margin the random value changes nothing.
  const auto exact = playedMoves(kStart, StrengthLevel{2, 0}, {0.0, 0.9999});
  ASSERT_EQ(exact.size(), 2u);
  EXPECT_EQ(exact[0].move, exact[1].move);
  EXPECT_GE(exact[0].score, wide[1].score);
}

TEST(StrengthSearch, TheWeakestLevelStillTakesAQueenAndMates) {
  const StrengthLevel weakest = strengthLevel(kLeastElo);
  // The knight takes the loose queen: every other move is far below it.
  for (const Played& p :
       playedMoves("4k3/8/8/3q4/8/2N5/8/4K3 w - - 0 1", weakest, {0.0, 0.5, 0.9999})) {
    EXPECT_EQ(p.move, "c3d5");
  }
  // Three moves mate at once; one of them is played, whatever the random says.
  constexpr std::string_view kMateInOne = "7k/5Q2/6K1/8/8/8/8/8 w - - 0 1";
  for (const Played& p : playedMoves(kMateInOne, weakest, {0.0, 0.9999})) {
    EXPECT_TRUE(p.move == "f7g7" || p.move == "f7f8" || p.move == "f7e8") << p.move;
    EXPECT_EQ(p.score, kMateScore);
  }
  // A mate in two: the level's own depth sees it, and the first move of a
  // mate is played (the rook cuts the king off or gives the mate).
  for (const Played& p :
       playedMoves("6k1/8/6K1/8/8/8/8/R7 w - - 0 1", StrengthLevel{3, 300}, {0.0, 0.9999})) {
    EXPECT_GT(p.score, kMateThreshold) << p.move;
  }
}

}  // namespace
}  // namespace qv::uci
