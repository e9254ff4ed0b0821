// The games as PGN: the PGN file gets each game once, when it ends or is
// left, and GAME.PGN holds the game so far; both read back with the
// project's PGN reader to the games played.
#include <gtest/gtest.h>

#include "board/fen.h"
#include "board/pgn_reader.h"
#include "game_fixture.h"

namespace qv::test {
namespace {

// Each test types keys into the game, lets it stop, then reads the written PGN text back through
// the project's reader and compares moves, result and tags. The fixture names the output file
// before any game starts, and the tests share its in-memory files and options, so a test sets up
// its position, book or options before playing.
class PgnFileTest : public GameTest {
 protected:
  PgnFileTest() { options_.pgnFile = "games.pgn"; }

  PgnText read(const std::string& name) const {
    const std::optional<std::string_view> text = files_->findText(name);
    // A missing file reads as no games, so the case that expects none passes without a file.
    if (!text) return {};
    return readPgn(textLines(*text));
  }
};

TEST_F(PgnFileTest, AGameIsWrittenOnceWhenItIsLeft) {
  files_->put("FEN.IN", "4k3/4p3/8/8/8/8/4P3/4K3 b - - 0 1\n");
  struct Case {
    std::string keys;
    std::size_t games;
  };
  for (const Case& c : {
           Case{"E2E4\rNEW\r", 1},        // NEW
           Case{"E2E4\rQUIT\r", 1},       // QUIT
           Case{"E2E4\r\x1b", 1},         // Esc
           Case{"E2E4\r", 1},             // the window closed (the keys used up)
           Case{"E2E4\rFEN\r", 1},        // a position replaces the game
           Case{"NEW\rFLIP\rQUIT\r", 0},  // nothing played, nothing written
           Case{"E2E4\rNEW\rD2D4\rQUIT\r", 2},
       }) {
    SCOPED_TRACE(c.keys);
    // Files outlast a run, so this keeps c.games a count of this case's games alone.
    files_->remove("games.pgn");
    playProgram(c.keys);
    const PgnText pgn = read("games.pgn");
    EXPECT_TRUE(pgn.errors.empty());
    ASSERT_EQ(pgn.games.size(), c.games);
    if (c.games == 0) continue;
    const PgnGame& game = pgn.games.front();
    ASSERT_EQ(game.moves.size(), 2u);
    // Squares are column then row, with rows counted from Black's side: row = 9 - rank, so E2E4 is
    // 5,7 to 5,5.
    EXPECT_EQ(game.moves[0], (Move{5, 7, 5, 5, 0}));
    EXPECT_EQ(game.result, "*");
    EXPECT_EQ(tagValue(game, "Date"), "2000.01.01");
    EXPECT_EQ(tagValue(game, "White"), "Player");
    EXPECT_EQ(tagValue(game, "Black"), "Quorvantel");
  }
}

TEST_F(PgnFileTest, AMateIsWrittenWithItsResult) {
  // The book fixes both engine replies, which makes the mate by d8h4 certain.
  files_->setBook({bookEntry({"f2f3"}, "e7e5"), bookEntry({"f2f3", "e7e5", "g2g4"}, "d8h4")});
  EXPECT_EQ(playProgram("F2F3\rG2G4\rX"), 0);
  const PgnText pgn = read("games.pgn");
  ASSERT_EQ(pgn.games.size(), 1u);
  EXPECT_EQ(pgn.games[0].result, "0-1");
  ASSERT_EQ(pgn.games[0].moves.size(), 4u);
  EXPECT_EQ(pgn.games[0].moves[3], (Move{4, 1, 8, 5, 0}));
}

TEST_F(PgnFileTest, AGameFromAPositionStartsFromIt) {
  const std::string fen = "4k3/4p3/8/8/8/8/4P3/4K3 b - - 0 1";
  files_->put("FEN.IN", fen + "\n");
  play("FEN\rE7E5\r");
  const PgnText pgn = read("games.pgn");
  ASSERT_EQ(pgn.games.size(), 1u);
  const PgnGame& game = pgn.games[0];
  EXPECT_EQ(tagValue(game, "SetUp"), "1");
  EXPECT_EQ(tagValue(game, "FEN"), fen);
  EXPECT_EQ(game.start.sideToMove, kBlack);
  // Black is to move in the position, so the user takes Black and the engine's name moves to
  // White.
  EXPECT_EQ(tagValue(game, "White"), "Quorvantel");
  EXPECT_EQ(tagValue(game, "Black"), "Player");
  ASSERT_GE(game.moves.size(), 1u);
  EXPECT_EQ(game.moves[0], (Move{5, 2, 5, 4, 0}));
}

TEST_F(PgnFileTest, GamePgnHoldsTheGameSoFar) {
  // With no PGN file named, GAME.PGN has to come from keepGame alone.
  options_.pgnFile.clear();
  options_.keepGame = true;
  files_->setBook({bookEntry({"e2e4"}, "e7e5")});
  play("E2E4\r");
  PgnText pgn = read("GAME.PGN");
  ASSERT_EQ(pgn.games.size(), 1u);
  EXPECT_EQ(pgn.games[0].moves, game().history().moveHistory);
  EXPECT_EQ(pgn.games[0].result, "*");
  play("E2E4\rBACK\r");
  pgn = read("GAME.PGN");
  ASSERT_EQ(pgn.games.size(), 1u);
  // BACK takes back only e7e5, leaving Black to move and the user playing Black.
  EXPECT_EQ(pgn.games[0].moves.size(), 1u);
  EXPECT_EQ(tagValue(pgn.games[0], "Black"), "Player");
}

}  // namespace
}  // namespace qv::test
