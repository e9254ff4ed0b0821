/*
 * Checks that chess games turn into PGN text and back without loss. The helpers build a PgnGame by
 * playing moves on a running position, so the moves they store come from the legal list of the
 * position they are played in. The writer tests compare pgnText with exact texts, the round trip
 * feeds such a text, cut into lines, to readPgn, and the reader tests start from handwritten lines
 * and compare the games and errors that come out.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>

#include "board/fen.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/notation.h"
#include "board/pgn_reader.h"
#include "board/pgn_writer.h"

namespace qv {
namespace {

// A game from `fen` whose moves are given in the engine-protocol form.
PgnGame gameOf(std::string_view fen, const std::vector<std::string>& uciMoves) {
  PgnGame game;
  // The parsed start is dereferenced directly, so `fen` must be one that positionFromFen accepts.
  game.start = *positionFromFen(fen);
  Position pos = game.start.position;
  int side = game.start.sideToMove;
  for (const std::string& text : uciMoves) {
    MoveList legal;
    // Looking the text up among the legal moves supplies the special code of castling or en
    // passant, which the text itself does not spell out. The position therefore has to follow move
    // by move.
    generateMoves(pos, side, legal);
    const auto record = findUciMove(legal, text);
    EXPECT_TRUE(record) << text;
    // Later texts would be looked up in the wrong position, so the game ends here with the moves
    // found so far and the failure on record.
    if (!record) break;
    game.moves.push_back(record->move());
    makeMove(pos, record->move());
    side = otherSide(side);
  }
  return game;
}

// A game of `plies` legal moves from `fen`, each drawn from the legal list by
// a fixed sequence of numbers; it ends early at a mate or stalemate.
PgnGame drawnGame(std::string_view fen, int plies) {
  PgnGame game;
  game.start = *positionFromFen(fen);
  Position pos = game.start.position;
  int side = game.start.sideToMove;
  std::uint32_t number = 12345;
  for (int ply = 0; ply < plies; ++ply) {
    MoveList legal;
    generateMoves(pos, side, legal);
    // Besides ending the game, this keeps the remainder below from dividing by zero.
    if (legal.count == 0) break;
    number = number * 1103515245u + 12345u;
    // The list counts from 1, hence the added one. The upper 16 bits are used because the low bits
    // of such a sequence repeat after a few steps. The first number is 3554416254, whose upper
    // half is 54236; with the 20 moves of the start position that picks record 54236 % 20 + 1 =
    // 17.
    const Move move = legal[1 + static_cast<int>((number >> 16) % legal.count)].move();
    game.moves.push_back(move);
    makeMove(pos, move);
    side = otherSide(side);
  }
  return game;
}

// A closing newline adds no extra line, while an empty line between two newlines is kept as an
// empty string.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(PgnWriter, WritesTheRosterInOrderTheOtherTagsAndNumberedMovesWithTheirSigns) {
  PgnGame game = gameOf(kStartFen, {"f2f3", "e7e5", "g2g4", "d8h4"});
  // The tags are out of order on purpose: the roster comes first in its own order and TimeControl
  // follows. The Result tag loses to game.result, the name with a blank in it is dropped, quotes
  // and backslashes are escaped and the tab becomes a blank.
  game.tags = {{"Black", "Quorvantel"},
               {"TimeControl", "40/300"},
               {"White", "A \"quoted\" \\ name\twith a tab"},
               {"Result", "1-0"},
               {"Bad name", "left out"},
               {"Date", "2024.05.01"}};
  game.result = "0-1";
  EXPECT_EQ(pgnText(game),
            "[Event \"?\"]\n"
            "[Site \"?\"]\n"
            "[Date \"2024.05.01\"]\n"
            "[Round \"?\"]\n"
            "[White \"A \\\"quoted\\\" \\\\ name with a tab\"]\n"
            "[Black \"Quorvantel\"]\n"
            "[Result \"0-1\"]\n"
            "[TimeControl \"40/300\"]\n"
            "\n"
            "1. f3 e5 2. g4 Qh4# 0-1\n"
            "\n");
}

TEST(PgnWriter, AGameFromAFenWithBlackToMoveStartsWithOneDotDotDot) {
  const std::string fen = "r3k2r/8/8/8/4p3/8/3P4/R3K2R w KQkq - 0 1";
  PgnGame game = gameOf(fen, {"d2d4", "e4d3", "e1g1", "e8c8"});
  // The position after the double step, black to move, is where the game starts.
  PgnGame fromBlack;
  fromBlack.start = *positionFromFen("r3k2r/8/8/8/3Pp3/8/8/R3K2R b KQkq d3 0 1");
  // Dropping d2d4 leaves exd3 as the first move, an en passant capture that is legal thanks to the
  // d3 in the FEN above.
  fromBlack.moves.assign(game.moves.begin() + 1, game.moves.end());
  // A result that is none of the four PGN ones is written as "*", in the tag and after the moves.
  fromBlack.result = "garbage";
  EXPECT_EQ(pgnText(fromBlack),
            "[Event \"?\"]\n[Site \"?\"]\n[Date \"????.??.??\"]\n[Round \"?\"]\n"
            "[White \"?\"]\n[Black \"?\"]\n[Result \"*\"]\n"
            "[SetUp \"1\"]\n"
            "[FEN \"r3k2r/8/8/8/3Pp3/8/8/R3K2R b KQkq d3 0 1\"]\n"
            "\n"
            "1... exd3 2. O-O O-O-O *\n"
            "\n");
  // No moves: the result alone.
  PgnGame empty;
  // The blank line right after the Result tag also shows that a default game gets no SetUp or FEN
  // tag.
  empty.result = "1/2-1/2";
  EXPECT_TRUE(pgnText(empty).ends_with("[Result \"1/2-1/2\"]\n\n1/2-1/2\n\n"));
}

// Long games from the start and from a FEN with black to move, with each
// result: lines stay below 80 characters and the reader gives the game back.
TEST(PgnWriter, WhatItWritesReadsBackAsTheSameGame) {
  for (const char* fen : {kStartFen.data(),
                          "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/"
                          "R3K2R b KQkq - 0 1"}) {
    for (const char* result : {"1-0", "0-1", "1/2-1/2", "*"}) {
      PgnGame game = drawnGame(fen, 200);
      // The quote and the lone backslash must survive being escaped and read back. Result is not
      // among the tags, yet the reader finds it, as the writer adds it.
      game.tags = {{"Event", "Round trip"}, {"White", "W \"x\""}, {"Annotator", "\\"}};
      game.result = result;
      const std::string text = pgnText(game);
      for (const std::string& line : linesOf(text)) EXPECT_LT(line.size(), 80u) << line;

      // Two games one after the other, as a file they are appended to holds them.
      const PgnText read = readPgn(linesOf(text + text));
      ASSERT_EQ(read.errors, std::vector<PgnReadError>{}) << text;
      ASSERT_EQ(read.games.size(), 2u) << text;
      for (const PgnGame& back : read.games) {
        EXPECT_EQ(back.start.position.board, game.start.position.board) << fen;
        EXPECT_EQ(back.start.sideToMove, game.start.sideToMove) << fen;
        EXPECT_EQ(back.moves, game.moves) << text;
        EXPECT_EQ(back.result, result);
        EXPECT_EQ(tagValue(back, "Event"), "Round trip");
        EXPECT_EQ(tagValue(back, "White"), "W \"x\"");
        EXPECT_EQ(tagValue(back, "Annotator"), "\\");
        EXPECT_EQ(tagValue(back, "Result"), result);
        // Wrapping `fen` in a string_view compares characters; two plain pointers would compare
        // addresses.
        EXPECT_EQ(tagValue(back, "SetUp").has_value(), std::string_view(fen) != kStartFen);
        EXPECT_EQ(pgnText(back), text);
      }
    }
  }
}

TEST(PgnReader, ReadsTagsMovesAndResultsAndOnlyTheFirstPliesItIsAskedFor) {
  const std::vector<std::string> lines = {"[Event \"First\"]",
                                          "[White \"A\"]",
                                          "",
                                          "1. e4 {a comment} e5 (1... c5 2. Nf3) 2. Nf3 $1",
                                          "Nc6 1-0",
                                          "1. d4 d5 *",
                                          "[Event \"Third\"]",
                                          "1. c4"};
  const PgnText all = readPgn(lines);
  ASSERT_EQ(all.errors, std::vector<PgnReadError>{});
  ASSERT_EQ(all.games.size(), 3u);
  // The reader hands on just the tags it met; the "?" entries the writer fills in are not added.
  EXPECT_EQ(all.games[0].tags, (std::vector<PgnTag>{{"Event", "First"}, {"White", "A"}}));
  EXPECT_EQ(all.games[0].moves, gameOf(kStartFen, {"e2e4", "e7e5", "g1f3", "b8c6"}).moves);
  EXPECT_EQ(all.games[0].result, "1-0");
  // The second game has no tags: the result before it ended the first game, so the next move
  // number opens a new one.
  EXPECT_EQ(all.games[1].tags, std::vector<PgnTag>{});
  EXPECT_EQ(all.games[1].result, "*");
  EXPECT_EQ(all.games[2].moves.size(), 1u);
  EXPECT_EQ(all.games[2].result, "*");  // ended by the end of the text

  // Past the first three half-moves nothing is read, not even a wrong move.
  const PgnText first3 = readPgn({"1. e4 e5 2. Nf3 Zz9 3. Qxf7 *"}, 3);
  ASSERT_EQ(first3.errors, std::vector<PgnReadError>{});
  EXPECT_EQ(first3.games.at(0).moves, gameOf(kStartFen, {"e2e4", "e7e5", "g1f3"}).moves);
}

TEST(PgnReader, AFaultIsReportedAtItsLineAndItsGameIsNotHandedOn) {
  const std::string longToken(1'000'000, 'N');
  // Error lines count from 1 within the case's own lines, and half-moves count both colours: 3.
  // Bb6 comes after four others and is half-move 5. An unclosed comment or variation is reported
  // where it opens, not at the end of the text.
  const struct {
    std::vector<std::string> lines;
    PgnReadError error;
  } cases[] = {
      {{"1. e4 e5", "2. Nf3 Nf6 3. Bb6 *"}, {2, "illegal move 'Bb6' (half-move 5)"}},
      {{"[FEN \"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1\"]", "1. Nd2 *"},
       {2, "ambiguous move 'Nd2' (half-move 1)"}},
      {{"1. e4 e5 2. Nf3 xx9 *"}, {1, "unreadable move 'xx9' (half-move 4)"}},
      {{"[FEN \"8/8/8 w\"]", "", "1. e4 *"},
       {3, "cannot read the FEN tag: the placement does not have eight ranks of eight squares"}},
      // Without moves, the FEN tag is a fault at its own line.
      {{"[Event \"a\"]", "[FEN \"4k3/8/8/8/8/8/8/4K2K w - - 0 1\"]", "*"},
       {2, "cannot read the FEN tag: the position must have exactly one king of each colour"}},
      {{"1. e4 {a comment", "that runs on", "[Event \"b\"]", "1. d4 *"},
       {1, "comment '{' not closed before the end of the file"}},
      {{"1. e4 e5", "(1... c5 (1... e6) 2. Nf3 *"},
       {2, "variation '(' not closed before the end of the file"}},
      // A huge token is cut as the command line's arguments are.
      {{"1. e4 " + longToken + " *"},
       {1, "unreadable move '" + longToken.substr(0, 60) + "... (1000000 bytes)' (half-move 2)"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> lines = c.lines;
    lines.insert(lines.begin(), {"[Event \"before\"]", "1. c4 *"});
    PgnReadError expected = c.error;
    expected.line += 2;
    const PgnText read = readPgn(lines);
    // Comparing the whole list shows that one fault gives one error and no others in its wake. The
    // message is cut so that a failure does not print the huge token.
    EXPECT_EQ(read.errors, std::vector<PgnReadError>{expected}) << c.lines.back().substr(0, 80);
    ASSERT_FALSE(read.games.empty());
    EXPECT_EQ(tagValue(read.games[0], "Event"), "before");
    for (const PgnGame& game : read.games) EXPECT_NE(tagValue(game, "Event"), "a");
  }
}

}  // namespace
}  // namespace qv
