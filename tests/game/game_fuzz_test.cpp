// Random keys into the game: moves, commands, stray characters and special
// keys, a few thousand short sessions. The game must never fail, and the
// position must always be one the game's own moves lead to.
#include <gtest/gtest.h>

#include <random>

#include "board/attacks.h"
#include "board/make_move.h"
#include "board/notation.h"
#include "board/position_key.h"
#include "common/service_error.h"
#include "game_fixture.h"
#include "platform/keys.h"

namespace qv::test {
namespace {

// FEN.IN in the sessions: real positions, and lines the import takes
// without checking them (no kings, pawns on the last ranks, short lines that
// leave the old pieces where they stand).
constexpr const char* kFenFiles[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1\n",
    "r3k2r/pPpppppp/8/8/3pP3/8/P1PPPPpP/R3K2R b KQkq e3 0 1\n",
    "k7/8/1K6/8/8/8/8/2Q5 w - - 0 1\n",
    "7k/P7/8/8/8/8/p7/K7 w - - 0 1\n",
    "kr6/nrN2K2/8/6q1/6b1/5B2/8/5r2 b - - 0 1\n",
    "4k3/3 w\n",
    "PPPPPPPP/pppppppp/8/8/8/8/8/8 b\n",
    "8/8/8/8/8/8/8/8 w\n",
    "QQQQQQQQ/8/8/8/8/8/8/qqqqkqqq w\n",
    "8/8/8/8/8/8/8/K7 b\n",
    "p7/8/8/8/8/8/8/7P w\n",
    "KKKK/kkkk b\n",
};

// Types what a user might: legal moves, commands, stray keys. Every key
// read first checks the game's position.
class FuzzPlatform : public HeadlessPlatform {
 public:
  FuzzPlatform(std::unique_ptr<FileService> files, unsigned seed)
      : HeadlessPlatform(std::move(files)), rng_(seed) {}

  const Game* game = nullptr;

 protected:
  // A key read gets the next key of the actions.
  void pumpEvents(PumpFor moment) override {
    if (moment != PumpFor::KeyRead) return;
    if (game) checkPosition(*game);
    if (::testing::Test::HasFatalFailure()) throw ProgramExit{};
    searchReads_ = 0;
    if (pending_.empty() && actionsLeft_-- <= 0) throw ProgramExit{};
    while (pending_.empty()) nextAction();
    std::string key = pending_.front();
    pending_.erase(pending_.begin());
    postKey(std::move(key));
  }
  // Every search stops after depth 1; a game the engine plays alone (AUTO)
  // is cut short.
  std::string takeKeyDuringSearch() override {
    if (++searchReads_ > 40) throw ProgramExit{};
    return " ";
  }

 private:
  int pick(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }
  void type(std::string_view text) {
    for (const char c : text) pending_.emplace_back(1, c);
  }

  void nextAction() {
    const int roll = pick(100);
    if (roll < 40 && game) {
      const MoveList& moves =
          game->control().userSide == kWhite ? game->whiteMoves() : game->blackMoves();
      if (moves.count > 0) {
        std::string text = moveText(moves[1 + pick(moves.count)].move());
        if (pick(2)) {
          for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        type(text + "\r");
        if (pick(3) == 0) type(std::string(1, "QRBNX"[pick(5)]) + "\r");
        return;
      }
    }
    if (roll < 60) {
      static constexpr const char* kCommands[] = {"TEST", "FEN",  "BACK", "BACK", "SWAP",
                                                  "GO",   "NEW",  "FLIP", "TIME", "AUTO",
                                                  "QUIT", "back", "new",  "fen"};
      const std::string command = kCommands[pick(14)];
      if ((command == "AUTO" || command == "QUIT") && pick(4) != 0) return;
      type(command + "\r");
      if (command == "TIME") type(std::to_string(pick(40) - 5) + (pick(2) ? ".5\r" : "\r"));
      return;
    }
    if (roll < 85) {
      static constexpr std::string_view kChars = "ABCDEFGHabcdefgh123456789 0,.-QRBNKxyz";
      const int n = 1 + pick(6);
      for (int i = 0; i < n; ++i)
        pending_.emplace_back(
            1, kChars[static_cast<std::size_t>(pick(static_cast<int>(kChars.size())))]);
      if (pick(2)) type("\r");
      return;
    }
    if (roll < 99) {
      static const std::string kSpecial[] = {std::string(key::kBackspace),
                                             std::string(key::kEnter),
                                             std::string(key::kTab),
                                             key::extended(key::kF1),
                                             key::extended(key::kUp),
                                             key::extended(key::kDelete),
                                             ",",
                                             std::string(1, '\x7f'),
                                             std::string(1, '\xe9')};
      pending_.push_back(kSpecial[pick(9)]);
      return;
    }
    pending_.emplace_back(key::kEsc);
  }

  static void checkPosition(const Game& game) {
    const Board& saved = game.savedBoard();
    ASSERT_EQ(game.board().board, saved);
    for (int y = 0; y <= 9; ++y) {
      for (int x = 0; x <= 9; ++x) {
        const int v = saved(x, y);
        if (y == 0 || x == 0 || x == 9) {
          ASSERT_EQ(v, 0);
        } else if (y <= 8) {
          ASSERT_TRUE(v >= -6 && v <= 6);
        } else if (x <= 4) {
          ASSERT_TRUE(v >= 0 && v <= 2);
        } else {
          ASSERT_TRUE(v >= 0 && v <= 8);
        }
      }
    }
    // The history leads from its start to the position.
    const MoveHistory& history = game.history();
    Position replay;
    setSquaresFromKey(history.startPositionKey, replay.board);
    for (int cell = 1; cell <= 8; ++cell) {
      replay.board.stateCell(cell) = history.startStateRow[static_cast<std::size_t>(cell - 1)];
    }
    findKings(replay);
    for (const Move& move : history.moveHistory) makeMove(replay, move);
    ASSERT_EQ(replay.board, saved);
    // The side that made the last move did not leave its king in check. (At
    // the final wait after the user's mating move, the user is that side.)
    if (history.historyCount() > 0 && !game.control().gameOver) {
      const int mover = otherSide(game.control().userSide);
      int kings = 0;
      for (int y = 1; y <= 8; ++y) {
        for (int x = 1; x <= 8; ++x) kings += saved(x, y) == (mover == kWhite ? kKing : -kKing);
      }
      if (kings == 1) {
        ASSERT_FALSE(isKingAttacked(replay, mover));
      }
    }
  }

  std::mt19937 rng_;
  std::vector<std::string> pending_;
  int actionsLeft_ = 15;
  int searchReads_ = 0;
};

// A session: a fresh program on files of its own, restarted after Esc,
// until QUIT, the end of a game or the end of its keys.
void runSession(unsigned seed) {
  auto* files = new GameFiles;
  // Piece images without pixels: the fuzzing is about the game, not the
  // drawing, which would take most of the time.
  files->put("PIECES.EGA", test::blankPieceImages());
  if (seed % 3 == 0) {
    files->useBuiltBook();
  } else {
    files->setBook({});
  }
  if (seed % 7 != 0) files->put("FEN.IN", kFenFiles[seed % std::size(kFenFiles)]);
  FuzzPlatform platform{std::unique_ptr<FileService>(files), seed};
  try {
    runGame(platform, {}, [&platform](const Game* game) { platform.game = game; });
  } catch (const ProgramExit&) {
  }
}

// 400 sessions of 15 key sequences each, in eight shards that run side by
// side.
class GameFuzz : public ::testing::TestWithParam<unsigned> {};

TEST_P(GameFuzz, RandomKeysNeverBreakTheGame) {
  constexpr unsigned kSessions = 50;
  for (unsigned seed = GetParam() * kSessions + 1; seed <= (GetParam() + 1) * kSessions; ++seed) {
    SCOPED_TRACE(seed);
    runSession(seed);
    if (HasFatalFailure()) return;
  }
}

INSTANTIATE_TEST_SUITE_P(Shards, GameFuzz, ::testing::Range(0u, 8u));

}  // namespace
}  // namespace qv::test
