// The root of a search: the moves a search of it takes (searchmoves, the
// lines already shown, the moves left out), whether the side to move is in
// check, and the request built from it.
#include "search/search_root.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "board/movegen.h"
#include "board/notation.h"
#include "search/search_request.h"
#include "support/board_fixtures.h"

namespace qv {
namespace {

constexpr const char* kStartFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// The side to move comes back from the FEN through the pointer, so the root is built for whichever
// colour the FEN names.
SearchRoot rootOf(std::string_view fen) {
  int side = kWhite;
  const Position pos = test::positionFromFen(fen, &side);
  return SearchRoot(pos, side);
}

// Any text missing from the root's legal list turns into the same fixed move, so a misspelt one is
// not reported but counts as a move that is not legal. Ranks run from black's side here: y 2 to y
// 4 on file 5 is e7 to e5.
Move moveOf(const SearchRoot& root, std::string_view text) {
  const auto record = findUciMove(root.legal, text);
  // Not legal here: black's e7e5 when white moves.
  return record ? record->move() : Move{5, 2, 5, 4, 0};
}

// Order and repeats are kept, since the cases below test what becomes of both.
std::vector<Move> movesOf(const SearchRoot& root, const std::vector<std::string>& texts) {
  std::vector<Move> moves;
  for (const std::string& text : texts) moves.push_back(moveOf(root, text));
  return moves;
}

std::vector<std::string> textsOf(const std::vector<Move>& moves) {
  std::vector<std::string> texts;
  for (const Move& move : moves) texts.push_back(uciMoveText(move));
  return texts;
}

TEST(SearchRoot, TheMovesASearchTakes) {
  const SearchRoot root = rootOf(kStartFen);
  ASSERT_EQ(root.legal.count, 20);
  // The generator's order, which is the expected result wherever a search falls back to every
  // move.
  const std::vector<std::string> all = test::moveTexts(root.legal);
  struct Case {
    const char* what;
    std::vector<std::string> wanted;
    std::vector<std::string> leftOut;
    std::vector<std::string> taken;  // empty: every legal move, in the list's order
  };
  const Case cases[] = {
      {"nothing asked", {}, {}, {}},
      {"in the order asked, each once", {"g1f3", "e2e4", "g1f3"}, {}, {"g1f3", "e2e4"}},
      {"a move not legal here is passed over", {"e7e5", "d2d4"}, {}, {"d2d4"}},
      {"none legal: every move", {"e7e5"}, {}, {}},
      {"the lines shown are left out", {"g1f3", "e2e4", "d2d4"}, {"e2e4"}, {"g1f3", "d2d4"}},
  };
  for (const Case& c : cases) {
    // The vectors are compared element by element, so the order counts as well as the choice of
    // moves.
    EXPECT_EQ(textsOf(root.movesToSearch(movesOf(root, c.wanted), movesOf(root, c.leftOut))),
              c.taken.empty() ? all : c.taken)
        << c.what;
  }
  // With nothing asked for, the left-out moves come off the whole list: 20 less 2 gives 18.
  EXPECT_EQ(root.movesToSearch({}, movesOf(root, {"a2a3", "h2h4"})).size(), 18u);

  // The engine's root list keeps its own order.
  const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> kept = {
      {{"g1f3", "e2e4", "g1f3"}, {"e2e4", "g1f3"}},
      {{}, all},
      {{"e7e5"}, all},
  };
  for (const auto& [wanted, expected] : kept) {
    // keepRootMoves edits the list in place, so each case starts from a fresh copy of the legal
    // moves.
    MoveList list = root.legal;
    keepRootMoves(movesOf(root, wanted), list);
    // The number of moves wanted (3, 0 or 1) tells the cases apart in a failure message.
    EXPECT_EQ(test::moveTexts(list), expected) << wanted.size();
  }
}

TEST(SearchRoot, TheCheckAndTheRequestsCounts) {
  struct Case {
    const char* fen;
    bool inCheck;
  };
  const Case cases[] = {
      {kStartFen, false},
      {"rnbqkbnr/ppppp2p/5p2/6pQ/4P3/8/PPPP1PPP/RNB1KBNR b KQkq - 1 3", true},  // mated
      {"4k3/8/8/8/8/8/4r3/4K3 w - - 0 1", true},
      {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R b KQkq - 0 1", false},
  };
  for (const Case& c : cases) {
    int side = kWhite;
    Position pos = test::positionFromFen(c.fen, &side);
    const SearchRoot root(pos, side);
    EXPECT_EQ(root.inCheck, c.inCheck) << c.fen;
    MoveList white;
    MoveList black;
    // Both colours' lists are generated whoever is to move, because the request carries a count
    // for each. In the mated position black's list is empty, so its count must be 0.
    generateWhiteMoves(pos, white);
    generateBlackMoves(pos, black);
    EXPECT_EQ(test::moveTexts(root.legal), test::moveTexts(side == kWhite ? white : black))
        << c.fen;
    const SearchRequest request = searchRequestFor(root, 4);
    EXPECT_EQ(request.savedBoard, pos.board) << c.fen;
    // The user is the side not to move: the search plays for the side to move.
    EXPECT_EQ(request.userSide, otherSide(side)) << c.fen;
    EXPECT_EQ(request.whiteMoveCount, white.count) << c.fen;
    EXPECT_EQ(request.blackMoveCount, black.count) << c.fen;
    EXPECT_EQ(request.limits.maxDepth, 4) << c.fen;
  }
}

}  // namespace
}  // namespace qv
