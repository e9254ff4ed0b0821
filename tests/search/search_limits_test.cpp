// The limits a caller sets besides depth and time (the root moves, the
// evaluations, a mate), the events of each root move and of the polls, and
// what ends a search at once, inside a long depth 1 too: the host's abort,
// the hard time limit, the time budget and the stop key.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "board/fen.h"
#include "board/movegen.h"
#include "board/notation.h"
#include "search/engine.h"
#include "search/reference_engine.h"
#include "search/search_fixtures.h"
#include "support/board_fixtures.h"

namespace qv {
namespace {

// Depth 1 takes some 58 million evaluations here: the capture search
// branches on every pawn.
constexpr const char* kLongDepthOne = "r1b1kb1r/1n1q1n2/pppppppp/PPPPPPPP/8/8/8/R1BQKBNR w - - 0 1";

Move moveOf(std::string_view fen, const char* text) {
  int side = kWhite;
  Position pos = test::positionFromFen(fen, &side);
  MoveList moves;
  generateMoves(pos, side, moves);
  const auto record = findUciMove(moves, text);
  EXPECT_TRUE(record.has_value()) << text;
  return record ? record->move() : Move{};
}

std::vector<std::string> rootListTexts(const auto& walk) {
  std::vector<std::string> texts;
  for (int i = 1; i <= walk.plyMoveCount[1]; ++i) texts.push_back(uciMoveText(walk.plyMoves[1][i]));
  return texts;
}

template <typename E>
class SearchLimits : public ::testing::Test {
 protected:
  SearchResult think(const SearchRequest& request, test::ScriptedHost& host) {
    return engine->think(request, host, observer);
  }
  SearchResult think(const SearchRequest& request) {
    test::ScriptedHost host;
    return think(request, host);
  }
  std::unique_ptr<E> engine = std::make_unique<E>();
  test::RecordingObserver observer;
};

using Engines = ::testing::Types<Engine, reference::Engine>;
TYPED_TEST_SUITE(SearchLimits, Engines);

TYPED_TEST(SearchLimits, ALongDepthOneEndsAtThePollThatSeesTheReason) {
  struct Case {
    const char* what;
    double timeBudget = 0.0;
    double hardTimeLimit = 0.0;
    std::uint64_t nodeLimit = 0;
    double clockStep = 0.0;
    std::vector<int> spaces;
    int abortAt = 0;
    std::uint64_t nodes;  // evaluations made
  };
  const std::uint64_t poll = kAbortPollInterval;
  const Case cases[] = {
      {"the host's abort at its third poll", 0, 0, 0, 0.0, {}, 3, 3 * poll},
      {"the node limit", 0, 0, 10000, 0.0, {}, 0, 10000},
      // The clock moves on 0.4 s at every reading: the fourth poll reads 1.2.
      {"the hard time limit", 0, 1.0, 0, 0.4, {}, 0, 4 * poll},
      {"the time budget", 1.0, 0, 0, 0.4, {}, 0, 4 * poll},
      // The first key poll is the stop test before the first sweep.
      {"a space during depth 1", 0, 0, 0, 0.0, {3}, 0, 2 * poll},
      {"a space before the search", 0, 0, 0, 0.0, {1}, 0, poll},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SearchRequest request = test::requestFor(kLongDepthOne, 10, c.timeBudget);
    request.limits.hardTimeLimit = c.hardTimeLimit;
    request.limits.nodeLimit = c.nodeLimit;
    test::ScriptedHost host(c.clockStep, c.spaces, c.abortAt);
    this->observer.events.clear();
    const SearchResult result = this->think(request, host);
    EXPECT_EQ(result.nodeCount, c.nodes);
    EXPECT_EQ(result.searchDepth, 1);
    ASSERT_TRUE(result.move.has_value());
    // Not a single root move is scored that soon: the first one is played.
    EXPECT_EQ(uciMoveText(*result.move), "a5b6");
    EXPECT_EQ(this->observer.eventsOf("done").size(), 0u);
  }
}

TYPED_TEST(SearchLimits, AnEndedDepthOnePlaysTheBestRootMoveScoredSoFar) {
  // Two evaluations a root move: 25 evaluations score twelve root moves
  // and end inside the thirteenth.
  SearchRequest request = test::requestFor(kStartFen, 10);
  request.limits.nodeLimit = 25;
  const SearchResult result = this->think(request);
  EXPECT_EQ(result.nodeCount, 25u);
  Position start = test::positionFromFen(kStartFen);
  MoveList moves;
  generateWhiteMoves(start, moves);
  const auto& scores = this->engine->walk().rootScores;
  const int best = static_cast<int>(
      std::max_element(std::begin(scores) + 1, std::begin(scores) + 13) - std::begin(scores));
  EXPECT_EQ(*result.move, moves[best].move());
  EXPECT_EQ(result.score, scores[static_cast<unsigned>(best)]);
  EXPECT_EQ(this->observer.eventsOf("start").back(),
            "start 1 13 of 20 " + uciMoveText(moves[13].move()));
  // Ended during its first root move, the search plays the first one.
  request.limits.nodeLimit = 1;
  EXPECT_EQ(*this->think(request).move, moves[1].move());
}

TYPED_TEST(SearchLimits, OnlyTheRootMovesAskedForAreSearched) {
  SearchRequest request = test::requestFor(kStartFen, 3);
  // Black's e7e5 is not legal at the root: passed over.
  request.limits.rootMoves = {moveOf(kStartFen, "g1f3"), moveOf(kStartFen, "e2e4"),
                              Move{5, 2, 5, 4, 0}};
  const SearchResult result = this->think(request);
  std::vector<std::string> root = rootListTexts(this->engine->walk());
  std::sort(root.begin(), root.end());
  EXPECT_EQ(root, (std::vector<std::string>{"e2e4", "g1f3"}));
  EXPECT_TRUE(uciMoveText(*result.move) == "e2e4" || uciMoveText(*result.move) == "g1f3");
  EXPECT_EQ(this->observer.eventsOf("depth").front().rfind("depth 2 of 2 ", 0), 0u);
  // When none of them is legal, every legal move is searched.
  request.limits.rootMoves = {Move{5, 2, 5, 4, 0}};
  request.limits.maxDepth = 1;
  this->think(request);
  EXPECT_EQ(this->engine->walk().plyMoveCount[1], 20);
}

TYPED_TEST(SearchLimits, AMateLimitTakesAMateFoundInDepthOneAtOnce) {
  const char* fen = "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1";
  const SearchResult plain = this->think(test::requestFor(fen, 10));
  EXPECT_EQ(plain.searchDepth, 2);  // depth 2 re-searches a1a8 first
  SearchRequest request = test::requestFor(fen, 10);
  request.limits.mateLimit = 1;
  const SearchResult result = this->think(request);
  EXPECT_EQ(uciMoveText(*result.move), "a1a8");
  EXPECT_EQ(result.score, 19000);
  EXPECT_EQ(result.searchDepth, 1);
  EXPECT_LT(result.nodeCount, 34u);  // a whole depth 1 takes 34
}

TYPED_TEST(SearchLimits, EveryRootMoveStartIsReportedAtEveryDepth) {
  this->think(test::requestFor(kStartFen, 2));
  const auto starts = this->observer.eventsOf("start");
  const auto progress = this->observer.eventsOf("progress");
  ASSERT_EQ(starts.size(), 40u);
  for (int k = 1; k <= 20; ++k) {
    EXPECT_EQ(
        starts[static_cast<unsigned>(k - 1)].rfind("start 1 " + std::to_string(k) + " of 20 ", 0),
        0u);
    const std::string atTwo = starts[static_cast<unsigned>(k + 19)];
    EXPECT_EQ(atTwo.rfind("start 2 " + std::to_string(k) + " of 20 ", 0), 0u) << atTwo;
    // From the second root move on, the progress line named the same move.
    if (k >= 2) {
      const std::string named = progress[static_cast<unsigned>(k - 2)];
      EXPECT_EQ(named.substr(named.rfind(' ')), atTwo.substr(atTwo.rfind(' ')));
    }
  }
}

TYPED_TEST(SearchLimits, ThePollsReportTheEvaluationsCountedSoFar) {
  SearchRequest request = test::requestFor(kLongDepthOne, 10);
  request.limits.nodeLimit = 3 * kAbortPollInterval + 5;
  test::ScriptedHost host;
  this->think(request, host);
  EXPECT_EQ(this->observer.eventsOf("searching"),
            (std::vector<std::string>{"searching 4096", "searching 8192", "searching 12288"}));
  EXPECT_EQ(host.abortPolls, 3);
  EXPECT_EQ(host.keyPolls, 4);    // before the first sweep, then at each poll of depth 1
  EXPECT_EQ(host.clockReads, 0);  // no time limit
}

}  // namespace
}  // namespace qv
