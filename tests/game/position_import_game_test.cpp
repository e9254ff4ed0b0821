// FEN at the prompt: the position of FEN.IN becomes the game's, with the
// user to move, the start of a new history; a missing FEN.IN leaves the
// game as it was.
#include <gtest/gtest.h>

#include "board/attacks.h"
#include "board/fen.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/notation.h"
#include "board/position_key.h"
#include "common/service_error.h"
#include "game/notice_line.h"
#include "game_fixture.h"
#include "page/ega_palette.h"
#include "page/page.h"
#include "support/board_text.h"
#include "ui/screen_layout.h"

namespace qv::test {
namespace {

const std::string kStartPlacement = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR";

TEST_F(GameTest, FenImportsTheLongestLineWithTheSideToMove) {
  struct Case {
    std::string file;
    std::string placement;
    int userSide;
  };
  for (const Case& c : {
           Case{std::string(kStartFen) + "\r\n", kStartPlacement, kWhite},
           Case{"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1\r\n", kStartPlacement,
                kBlack},
           Case{"4k3/8/8/8/8/8/8/4K3 b\n" + std::string(kStartFen) + "\n", kStartPlacement, kWhite},
           Case{"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR\n",
                "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR", kWhite},
           // Short and long ranks, more than eight squares of a digit run,
           // fewer than eight ranks: squares the line does not reach keep
           // their pieces (here those of the start position).
           Case{"4k3/3/8/8/8/8/8/4K3 w\n", "4k3/3ppppp/8/8/8/8/8/4K3", kWhite},
           Case{"4k3/ppppppppp/8/8/8/8/4K3 b\n", "4k3/pppppppp/p7/8/8/8/8/4K3", kBlack},
           Case{"4k4/8/8/8/8/8/8/4K3 b\n", "4k3/8/8/8/8/8/8/4K3", kBlack},
           Case{"4k3/8/8/4K3 b KQkq\n", "4k3/8/8/4K3/bKQkq3/8/PPPPPPPP/RNBQKBNR", kWhite},
       }) {
    SCOPED_TRACE(c.file);
    files_->put("FEN.IN", c.file);
    play("FEN\r");
    EXPECT_EQ(placementOf(savedBoard()), c.placement);
    EXPECT_EQ(game().control().userSide, c.userSide);
    EXPECT_EQ(game().history().historyCount(), 0);
    EXPECT_EQ(promptTones(), 2);
    platform_.clearTones();
  }
}

TEST_F(GameTest, FenSetsTheStateRowFromTheLine) {
  files_->put("FEN.IN", "rnbqkbnr/ppp1pppp/8/8/3pP3/8/PPPP1PPP/RNBQKBNR b Kq e3 0 1\n");
  play("FEN\r");
  const Board& b = savedBoard();
  EXPECT_EQ(b.stateCell(state::whiteKingSideCastle), 1);
  EXPECT_EQ(b.stateCell(state::whiteQueenSideCastle), 0);
  EXPECT_EQ(b.stateCell(state::blackKingSideCastle), 0);
  EXPECT_EQ(b.stateCell(state::blackQueenSideCastle), 1);
  // e2-e4 was the last move: d4xe3 en passant is there for the user.
  play("FEN\rD4E3\r");
  EXPECT_EQ(game().history().moveHistory.at(0), (Move{4, 5, 5, 6, kEnPassant}));
}

TEST_F(GameTest, AnImportKeepsTheMoveNumberAndWritesNoLogEntry) {
  files_->put("FEN.IN", std::string(kStartFen) + "\n");
  play("E2E4\rFEN\rBACK\r");
  EXPECT_EQ(game().control().moveNumber, 1);
  EXPECT_EQ(logEntries().size(), 6u);
  // BACK after the import has nothing to take back.
  EXPECT_EQ(tonesWithoutPrompts(), (std::vector<ToneRecord>{{kBeepFrequency, kBeepTicks, true}}));
  EXPECT_EQ(savedBoard(), startBoard());
}

TEST_F(GameTest, AnEmptyFenInChangesNoSquareAndGivesWhiteTheMove) {
  files_->put("FEN.IN", "");
  play("SWAP\rFEN\r");
  ASSERT_EQ(game().history().historyCount(), 0);
  EXPECT_EQ(game().control().userSide, kWhite);
  EXPECT_NE(placementOf(savedBoard()), kStartPlacement);  // the engine's move stays
}

TEST_F(GameTest, AMissingFenInIsRefusedAndTheGameGoesOn) {
  play("E2E4\r");
  const Board before = savedBoard();
  const std::string logBefore = log();
  platform_.clearTones();
  play("E2E4\rFEN\r");
  EXPECT_EQ(tonesWithoutPrompts(), (std::vector<ToneRecord>{{500, 5, false}}));
  EXPECT_EQ(text(21, 52, 22), "FEN.IN: File not found");
  EXPECT_EQ(colourAt(21, 52), 12);
  EXPECT_EQ(savedBoard(), before);
  EXPECT_EQ(game().history().historyCount(), 2);
  EXPECT_EQ(log(), logBefore);
  EXPECT_EQ(text(23, 55, 17), "YOUR MOVE:[_    ]");
  // The next entry clears the notice.
  play("E2E4\rFEN\rFLIP\r");
  EXPECT_EQ(text(21, 52, 29), std::string(29, ' '));
}

// A FEN.IN far larger than any position is refused without reading it whole.
TEST_F(GameTest, AnOversizedFenInIsRefusedAndTheGameGoesOn) {
  files_->put("FEN.IN", std::string(70000, ' ') + "\nk7/8/8/8/8/8/8/K7 w - - 0 1\n");
  play("FEN\r");
  EXPECT_EQ(text(21, 52, 29), "FEN.IN: larger than 65536    ");
  EXPECT_EQ(text(22, 52, 29), "bytes                        ");
  EXPECT_EQ(placementOf(savedBoard()), kStartPlacement);
  // Both rows are blanked at the next entry.
  play("FEN\rFLIP\r");
  EXPECT_EQ(text(22, 52, 29), std::string(29, ' '));
}

// The notice keeps a file error's reason whole in the panel's 29 columns:
// on row 21, and on row 22 when it is longer.
TEST(Notice, AReasonTooLongForOneRowGoesOnTheNext) {
  struct Case {
    std::string text;
    std::string first;
    std::string second;  // row 22 as it was when the notice takes one row
  };
  const std::string before = "BOOK LINE 16";
  for (const Case& c : {
           Case{"FEN.IN: File not found", "FEN.IN: File not found", before},
           Case{"FEN.IN: cannot be read (Permission denied)", "FEN.IN: cannot be read",
                "(Permission denied)"},
           Case{"FEN.IN: cannot be read (not a regular file)", "FEN.IN: cannot be read",
                "(not a regular file)"},
           Case{"FEN.IN: larger than 65536 bytes", "FEN.IN: larger than 65536", "bytes"},
           // Only full rows keep it whole.
           Case{"FEN.IN: cannot be read (Too many levels of symbolic links)",
                "FEN.IN: cannot be read (Too m", "any levels of symbolic links)"},
           Case{std::string(29, 'a') + std::string(40, 'b'), std::string(29, 'a'),
                std::string(29, 'b')},
       }) {
    Page page;
    writeAt(page, 22, 52, before, false);
    const int rows = showNotice(page, c.text);
    const auto row = [&](int r) {
      std::string text = page.rowText(r).substr(51);
      text.erase(text.find_last_not_of(' ') + 1);
      return text;
    };
    EXPECT_EQ(row(21), c.first) << c.text;
    EXPECT_EQ(row(22), c.second) << c.text;
    EXPECT_EQ(page.cell(21, 52).color, color::kLightRed);
    clearNotice(page, rows);
    EXPECT_EQ(row(21), "") << c.text;
    EXPECT_EQ(row(22), rows == 1 ? before : "") << c.text;
  }
}

// FEN.IN can give a position where the side not to move stands in check (or
// a colour two kings, of which the user's move leaves one attacked). The
// engine's move must never take the king there: it once played F7E8 after
// GO, SWAP or AUTO in the first position below.
TEST_F(GameTest, TheEngineNeverTakesAKingAfterAnImport) {
  struct Case {
    std::string fen;
    std::string keys;
  };
  const std::string kQueenOnF7 = "rnbqkbnr/pppp1Qpp/8/4p3/8/8/PPPPPPPP/RNB1KBNR w\n";
  for (const Case& c : {
           Case{kQueenOnF7, "FEN\rGO\r"},
           Case{kQueenOnF7, "FEN\rSWAP\r"},
           Case{kQueenOnF7, "FEN\rAUTO\r"},
           // The white king on h1 is the one the legality test guards; the
           // rook on a2 attacks the one on a1.
           Case{"k7/8/8/8/8/8/r7/K6K w\n", "FEN\rH1G1\r"},
       }) {
    SCOPED_TRACE(c.fen + c.keys);
    files_->put("FEN.IN", c.fen);
    // AUTO plays on until a checkmate: a few engine moves are enough.
    int stopTests = 0;
    platform_.whileSearching = [&stopTests] {
      if (++stopTests > 200) throw ProgramExit{};
    };
    play(c.keys);
    Board imported;
    setSquaresFromKey(game().history().startPositionKey, imported);
    ASSERT_GT(game().history().historyCount(), 0);
    EXPECT_EQ(countOf(savedBoard(), kKing), countOf(imported, kKing));
    EXPECT_EQ(countOf(savedBoard(), -kKing), countOf(imported, -kKing));
  }
}

// Where a colour has several kings the walk's generator can list moves the
// board's refuses (here the king on b8 going to c7, attacked by the queen on
// d8), or none at all; the engine once played such a move, or a stale entry
// from an empty square so that a piece vanished. Its root list is the
// board's, so every move it plays is one the game would accept.
TEST_F(GameTest, TheEngineOnlyPlaysLegalMovesWithSeveralKings) {
  files_->put("FEN.IN", "KKKqkbnr/1bpppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQk - 0 1\n");
  int stopTests = 0;
  platform_.whileSearching = [&stopTests] {
    if (++stopTests > 40) throw ProgramExit{};
  };
  play("FEN\rAUTO\r");
  Position pos;
  setSquaresFromKey(game().history().startPositionKey, pos.board);
  int side = kWhite;
  ASSERT_GE(game().history().historyCount(), 6);
  for (const Move& move : game().history().moveHistory) {
    SCOPED_TRACE(moveText(move));
    findKings(pos);
    MoveList legal;
    generateMoves(pos, side, legal);
    bool found = false;
    for (int i = 1; i <= legal.count; ++i) found = found || legal[i].move() == move;
    ASSERT_TRUE(found);
    makeMove(pos, move);
    side = otherSide(side);
  }
}

}  // namespace
}  // namespace qv::test
