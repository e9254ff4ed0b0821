// Repetitions under the protocol: what makes positions the same, the moves
// that repeat one a third time, and the next best move from what a search
// knows of the root moves' scores.
#include "uci/uci_repetition.h"

#include <gtest/gtest.h>

#include "board/notation.h"
#include "uci/uci_tokens.h"

namespace qv::uci {
namespace {

UciPosition positionOf(std::string_view arguments) {
  std::vector<std::string> messages;
  const auto position = readPositionCommand(splitWords(arguments), messages);
  EXPECT_TRUE(position && messages.empty()) << arguments;
  return position.value_or(UciPosition{});
}

Move move(std::string_view text) {
  return Move{static_cast<std::int16_t>(text[0] - 'a' + 1),
              static_cast<std::int16_t>('9' - text[1]),
              static_cast<std::int16_t>(text[2] - 'a' + 1),
              static_cast<std::int16_t>('9' - text[3]), kOrdinaryMove};
}

TEST(Repetition, AnEnPassantSquareCountsOnlyWhileTheCaptureIsLegal) {
  const UciPosition none = positionOf("startpos moves e2e4");
  EXPECT_EQ(repetitionKey(none.position, none.sideToMove),
            "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq -");
  const UciPosition capture = positionOf("fen 4k3/8/8/8/3p4/8/4P3/4K3 w - - 0 1 moves e2e4");
  EXPECT_EQ(repetitionKey(capture.position, capture.sideToMove), "4k3/8/8/8/3pP3/8/8/4K3 b - e3");
}

TEST(Repetition, TheMovesThatMakeAPositionStandTheThirdTime) {
  // The rook and the king go to and fro: a2a1 brings back, a third time, the
  // position of the FEN (black to move). a2a3 is new, and so is everything
  // after a pawn move, which no earlier position can follow.
  const UciPosition root =
      positionOf("fen 7k/8/8/8/8/8/6P1/R6K b - - 0 1 moves h8g8 a1a2 g8h8 a2a1 h8g8 a1a2 g8h8");
  EXPECT_EQ(root.earlier.size(), 7u);
  const Move moves[] = {move("a2a1"), move("a2a3"), move("h1g1")};
  EXPECT_EQ(movesRepeatingAThirdTime(root, moves), std::vector<Move>{move("a2a1")});
  const UciPosition twice = positionOf("fen 7k/8/8/8/8/8/6P1/R6K b - - 0 1 moves h8g8 a1a2 g8h8");
  EXPECT_TRUE(movesRepeatingAThirdTime(twice, moves).empty());
  const UciPosition afterPawn = positionOf(
      "fen 7k/8/8/8/8/8/6P1/R6K b - - 0 1 moves h8g8 a1a2 g8h8 a2a1 h8g8 g2g3 g8h8 a1a2 h8g8");
  EXPECT_EQ(afterPawn.earlier.size(), 3u);  // from the one the pawn move left on
  const Move back[] = {move("a2a1")};
  EXPECT_TRUE(movesRepeatingAThirdTime(afterPawn, back).empty());
}

TEST(Repetition, TheNextBestMoveIsOneWhoseOwnScoreNoOtherCanBeat) {
  const Move a = move("a2a3");
  const Move b = move("b2b3");
  const Move c = move("c2c3");
  struct Case {
    const char* what;
    std::vector<Move> candidates;
    std::vector<RootMoveScore> known;
    NextBest::Kind kind;
    Move played;
  };
  const Case cases[] = {
      {"every score its own (depth 1)",
       {a, b, c},
       {{a, 50, true}, {b, 120, true}, {c, -30, true}},
       NextBest::kPlay,
       b},
      {"a refuted move scores at most the best before it",
       {a, b},
       {{a, 120, true}, {b, 120, false}},
       NextBest::kPlay,
       a},
      {"a move refuted by a better one may still beat it",
       {a, b},
       {{a, 120, true}, {b, 150, false}},
       NextBest::kSearchAgain,
       {}},
      {"a move not searched", {a, b}, {{a, 120, true}}, NextBest::kSearchAgain, {}},
      {"nothing beats the draw",
       {a, b, c},
       {{a, -20, true}, {b, 0, false}, {c, -5, false}},
       NextBest::kKeep,
       {}},
      {"the best known loses, a bound may not",
       {a, b},
       {{a, -20, true}, {b, 30, false}},
       NextBest::kSearchAgain,
       {}},
  };
  for (const Case& k : cases) {
    const NextBest next = nextBestWithout(k.candidates, k.known);
    EXPECT_EQ(next.kind, k.kind) << k.what;
    if (k.kind == NextBest::kPlay) {
      EXPECT_EQ(uciMoveText(next.move), uciMoveText(k.played)) << k.what;
    }
  }
}

}  // namespace
}  // namespace qv::uci
