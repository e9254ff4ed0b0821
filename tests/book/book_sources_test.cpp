/*
 * Feeds small opening sources, as plain move lines or as PGN text, to the two readers and checks
 * the entries, counts and error texts they leave in a BookSourceResult. A reader plays the moves
 * through from the start position, or from a game's FEN tag, and stores each move under the key of
 * the position before it. Results accumulate, so several calls can fill the same object. A faulty
 * line or game adds an error and none of its moves, and reading goes on with the next one.
 */
#include "tools/book/book_sources.h"

#include <gtest/gtest.h>

#include "board/fen.h"
#include "board/notation.h"
#include "book/book_fixture.h"

namespace qv {
namespace {

using test::entryOf;
using test::kAfterE4;

// Keeps the order of the entries but drops their keys, so tests that care about the position
// compare whole entries instead.
std::vector<std::string> moveTextsOf(const BookSourceResult& result) {
  std::vector<std::string> texts;
  for (const BookEntry& e : result.entries) texts.push_back(uciMoveText(e.move));
  return texts;
}

TEST(LineSource, EveryMoveOfEveryLineIsAnEntryUnderTheKeyOfItsPosition) {
  BookSourceResult result;
  readLineSource(
      "rep.txt",
      {"# a comment line", "e2e4 e7e5 g1f3   # and a comment after the moves", "",
       "  1. d2d4 d7d5 2. c2c4", "1.e2e4 e7e5 2. g1f3 b8c6 3. f1c4 f8c5 4. e1g1", "E2E4 1... C7C5"},
      result);
  EXPECT_EQ(result.errors, std::vector<std::string>{});
  // The comment line and the blank line don't count, which leaves four of the six.
  EXPECT_EQ(result.lines, 4);
  // Repeats across lines stay in the entries: e2e4 from the start position appears three times,
  // once for each line that opens with it.
  EXPECT_EQ(moveTextsOf(result), (std::vector<std::string>{
                                     "e2e4", "e7e5", "g1f3", "d2d4", "d7d5", "c2c4", "e2e4", "e7e5",
                                     "g1f3", "b8c6", "f1c4", "f8c5", "e1g1", "e2e4", "c7c5"}));
  EXPECT_EQ(result.entries[0], entryOf(kStartFen, "e2e4"));
  EXPECT_EQ(result.entries[1], entryOf(kAfterE4, "e7e5"));
  // Entry 12 is the last move of the third counted line: 3 + 3 moves come before that line, and
  // e1g1 is its seventh.
  EXPECT_EQ(result.entries[12].move.specialCode, kKingSideCastle);
}

// A line that repeats its moves, as a source of one huge line may: each move
// of a position is kept once, in the line and in the book's moves.
TEST(LineSource, ALineThatRepeatsItsMovesKeepsEachOnce) {
  std::string dance;
  // Four half-moves bring the knights home, so the same four positions recur through 100,000
  // half-moves.
  for (int i = 0; i < 25'000; ++i) dance += "g1f3 g8f6 f3g1 f6g8 ";
  BookSourceResult result;
  readLineSource("rep.txt", {dance}, result);
  EXPECT_EQ(moveTextsOf(result), (std::vector<std::string>{"g1f3", "g8f6", "f3g1", "f6g8"}));
  // Declared before the result that points to it, so it outlives that pointer.
  BookMoves moves;
  BookSourceResult kept;
  // With a BookMoves attached, the moves go there and the result's own entries stay empty.
  kept.moves = &moves;
  readLineSource("rep.txt", {dance, "e2e4", dance}, kept);
  // The third line adds no new move but is still counted.
  EXPECT_EQ(kept.lines, 3);
  EXPECT_TRUE(kept.entries.empty());
  ASSERT_EQ(moves.entries().size(), 5u);
  // The first line gives four moves and e2e4 is the fifth. It shares its position with g1f3, so a
  // repeat is judged by position and move together.
  EXPECT_EQ(moves.entries().back(), entryOf(kStartFen, "e2e4"));
  EXPECT_EQ(moves.held(), 5u);
}

TEST(LineSource, AFaultyLineIsReportedWithFileLineAndMoveAndKeepsNoEntry) {
  // Legality follows the game so far: the second e1g1 of the long line fails at half-move 13
  // because the king has already castled away from e1. Move numbers are checked too: after two
  // half-moves 2. is due, after one it is 1... instead. An oversized token keeps its first 60
  // bytes, followed by its full size. In the last case the number and the move form one token of 1
  // + 100,000 + 4 = 100,005 bytes.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"e2e4 e7e5 e2e5", "rep.txt:2: illegal move 'e2e5' (half-move 3)"},
      {"e2e4 e7e5 e1g1", "rep.txt:2: illegal move 'e1g1' (half-move 3)"},
      {"e2e4 Nf6", "rep.txt:2: unreadable move 'Nf6'"},
      {"e2e4 e7e5 g1f3 b8c6 f1b5 a7a6 b5c6 d7c6 e1g1 f7f6 d2d4 e5d4 e1g1",
       "rep.txt:2: illegal move 'e1g1' (half-move 13)"},
      {"e2e4 e7e5 3. g1f3", "rep.txt:2: move number '3.' where move 2. was due"},
      {"e2e4 2... e7e5", "rep.txt:2: move number '2...' where move 1... was due"},
      {"e2e4 e7e5 e5e4z", "rep.txt:2: unreadable move 'e5e4z'"},
      // A huge token is cut as the command line's arguments are.
      {"e2e4 " + std::string(100'000, 'x'),
       "rep.txt:2: unreadable move '" + std::string(60, 'x') + "... (100000 bytes)'"},
      {"e2e4 2" + std::string(100'000, '.') + "e7e5",
       "rep.txt:2: move number '2" + std::string(59, '.') +
           "... (100005 bytes)' where move 1... was due"},
  };
  for (const auto& [line, error] : cases) {
    BookSourceResult result;
    readLineSource("rep.txt", {"d2d4", line, "c2c4"}, result);
    EXPECT_EQ(result.errors, std::vector<std::string>{error}) << line;
    // Even the legal moves ahead of the fault are dropped, such as e2e4 in the first case.
    EXPECT_EQ(moveTextsOf(result), (std::vector<std::string>{"d2d4", "c2c4"})) << line;
  }
}

TEST(PgnSource, CommentsVariationsGlyphsAndNumbersAreSkipped) {
  const std::vector<std::string> pgn = {
      "[Event \"Test\"]",
      "[White \"A \\\"quoted\\\" name\"]",
      "% an escape line 1. b4",
      "",
      "1. e4 {a comment with 1. d4 in it",
      "that goes on} e5 2. Nf3 (2. f4 exf4 (2... d5) 3. Nf3) Nc6 $1 3. Bb5!? a6; the Ruy 1. g4",
      "4. Ba4 Nf6 5. O-O 1-0",
      "",
      "[Event \"Second\"]",
      "1.d4 d5 2.c4 e6 *",
  };
  BookSourceResult result;
  // The limit of 16 half-moves is above the length of both games, 9 and 4, so nothing is cut here.
  readPgnSource("games.pgn", pgn, 16, result);
  EXPECT_EQ(result.errors, std::vector<std::string>{});
  // For PGN, lines counts the games, not the lines of text.
  EXPECT_EQ(result.lines, 2);
  EXPECT_EQ(moveTextsOf(result),
            (std::vector<std::string>{"e2e4", "e7e5", "g1f3", "b8c6", "f1b5", "a7a6", "b5a4",
                                      "g8f6", "e1g1", "d2d4", "d7d5", "c2c4", "e7e6"}));

  BookSourceResult first3;
  // The limit applies to each game separately: three half-moves from each of the two give six
  // entries.
  readPgnSource("games.pgn", pgn, 3, first3);
  EXPECT_EQ(moveTextsOf(first3),
            (std::vector<std::string>{"e2e4", "e7e5", "g1f3", "d2d4", "d7d5", "c2c4"}));
}

TEST(PgnSource, AGameStartsFromItsFenTagAndSpecialMovesKeepTheirCodes) {
  const std::string fen = "4k3/1P6/8/3pP3/8/8/8/R3K2R w KQ d6 0 1";
  BookSourceResult result;
  readPgnSource(
      "games.pgn",
      {"[SetUp \"1\"]", "[FEN \"" + fen + "\"]", "1. exd6 e.p. Kd7 2. b8=Q Ke6 3. O-O-O *"}, 16,
      result);
  // Later checks index the entries, so the test stops here if reading failed.
  ASSERT_EQ(result.errors, std::vector<std::string>{});
  // Five half-moves give five entries; the "e.p." after the capture is not taken for a move.
  ASSERT_EQ(result.entries.size(), 5u);
  EXPECT_EQ(result.entries[0], entryOf(fen, "e5d6"));
  EXPECT_EQ(result.entries[0].move.specialCode, kEnPassant);
  // This is black's reply, and its key begins with 'B'.
  EXPECT_EQ(result.entries[1].key[0], 'B');
  EXPECT_EQ(result.entries[2].move.specialCode, kPromoteQueen);
  EXPECT_EQ(result.entries[4].move.specialCode, kQueenSideCastle);
}

TEST(PgnSource, AnIllegalMoveIsReportedWithItsLineAndTheGameKeepsNoEntry) {
  BookSourceResult result;
  readPgnSource("games.pgn",
                {"[Event \"a\"]", "1. e4 e5", "2. Nf3 Nf6 3. Bb6 Nc6 1-0", "[Event \"b\"]",
                 "1. c4 *", "[FEN \"not a position\"]", "1. e4 *"},
                16, result);
  ASSERT_EQ(result.errors.size(), 2u);
  // Bb6 follows four good half-moves, which are dropped with it.
  EXPECT_EQ(result.errors[0], "games.pgn:3: illegal move 'Bb6' (half-move 5)");
  EXPECT_EQ(result.errors[1].rfind("games.pgn:7: cannot read the FEN tag", 0), 0u)
      << result.errors[1];
  // The game between the two faulty ones keeps its move, so neither fault spreads to its
  // neighbours.
  EXPECT_EQ(moveTextsOf(result), std::vector<std::string>{"c2c4"});
}

// A "}" outside a comment and a "[" inside a variation made the reader loop
// for ever; both are now skipped like the text around them.
TEST(PgnSource, StrayBracesAndBracketsInVariationsAreSkipped) {
  using Texts = std::vector<std::string>;
  // The three cases share one expected result, because the stray characters must neither end the
  // game nor hide a move after them.
  const Texts three = {"e2e4", "e7e5", "g1f3"};
  const struct {
    const char* movetext;
    Texts moves;
  } cases[] = {
      {"1. e4 } e5 2. Nf3 *", three},
      {"1. e4 e5 2. Nf3}}} *", three},
      {"1. e4 (1. d4 [%x] d5) e5 2. Nf3 *", three},
  };
  for (const auto& c : cases) {
    BookSourceResult result;
    readPgnSource("games.pgn", {c.movetext}, 16, result);
    EXPECT_TRUE(result.errors.empty()) << c.movetext;
    EXPECT_EQ(moveTextsOf(result), c.moves) << c.movetext;
  }
}

// An unclosed comment or variation swallows every game after it: it is a
// fault, reported at the line where it opened.
TEST(PgnSource, AnUnclosedCommentOrVariationIsAFaultAtTheLineWhereItOpened) {
  // In the second case the inner variation is closed and the outer one is not, so the closing
  // bracket has to pair with the innermost opening. In the third, the "[" inside the variation
  // doesn't hide that the variation itself stays open.
  const struct {
    std::vector<std::string> lines;
    const char* error;
  } cases[] = {
      {{"[Event \"a\"]", "1. e4 e5 *", "[Event \"b\"]", "1. d4 {a comment", "that runs on",
        "[Event \"c\"]", "1. c4 *"},
       "games.pgn:4: comment '{' not closed before the end of the file"},
      {{"1. e4 *", "1. d4 (1. c4 (1. Nf3)", "d5 *", "1. c4 *"},
       "games.pgn:2: variation '(' not closed before the end of the file"},
      {{"1. e4 ([ e5 2. Nf3 *"},
       "games.pgn:1: variation '(' not closed before the end of the file"},
  };
  for (const auto& c : cases) {
    BookSourceResult result;
    readPgnSource("games.pgn", c.lines, 16, result);
    // Comparing the whole list also proves that the swallowed games add no further errors.
    EXPECT_EQ(result.errors, std::vector<std::string>{c.error});
  }
}

// A UTF-8 byte-order mark before the first line is not part of the text.
TEST(Sources, AByteOrderMarkAtTheStartIsSkipped) {
  // One result collects the three reads, which cover the mark before a tag, before PGN moves and
  // before a plain move line.
  BookSourceResult result;
  readPgnSource("games.pgn", {"\xEF\xBB\xBF[Event \"a\"]", "1. e4 *"}, 16, result);
  readPgnSource("moves.pgn",
                {"\xEF\xBB\xBF"
                 "1. d4 *"},
                16, result);
  readLineSource("lines.txt",
                 {"\xEF\xBB\xBF"
                  "c2c4 c7c5"},
                 result);
  EXPECT_EQ(result.errors, std::vector<std::string>{});
  EXPECT_EQ(moveTextsOf(result), (std::vector<std::string>{"e2e4", "d2d4", "c2c4", "c7c5"}));
  // Anywhere else it is no move.
  readLineSource("lines.txt",
                 {"e2e4",
                  "\xEF\xBB\xBF"
                  "d2d4"},
                 result);
  // The earlier reads left no errors, so this one comes from the mark on the second line of the
  // last source.
  EXPECT_EQ(result.errors.size(), 1u);
}

}  // namespace
}  // namespace qv
