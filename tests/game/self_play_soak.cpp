// The engine playing itself, game after game, on the headless platform with
// files in memory: AUTO from the start position (the book's random choice
// varies the openings) or from a FEN.IN start, and every fourth game the
// engine moving for each side in turn on GO, with BACK typed now and then.
// Each search is stopped by the space bar after a few dozen to a few hundred
// stop tests. A game ends at a checkmate, a stalemate or the move cap.
//
// At the start of every pass and at every key read: the last half-move was
// legal, the position is legal and the history replays to it
// (tests/support/game_checks.h), and taking
// the last half-move back rebuilds exactly the position before it; BACK
// typed at the prompt gives that position. At the end of a game CHESS.LOG
// holds whole entries only, and (in an AUTO game) its moves are the
// history's, each legal in its position when replayed from the game's start,
// ending in the final position.
//
//   qv_self_play_soak [--games N] [--max-plies P] [--first G]
//
// Prints one line a game and a summary; exit status 1 after a fault.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "board/attacks.h"
#include "board/fen.h"
#include "board/notation.h"
#include "common/service_error.h"
#include "game/game.h"
#include "game/game_log.h"
#include "game/history.h"
#include "page/page.h"
#include "platform/headless_platform.h"
#include "platform/keys.h"
#include "support/game_checks.h"
#include "support/log_replay.h"
#include "support/memory_files.h"

namespace qv::test {
namespace {

struct Start {
  const char* name;
  const char* fen;  // nullptr: the start position, with the book
};

constexpr Start kStarts[] = {
    {"start position", nullptr},
    {"open game", "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3"},
    {"sicilian", "rnbqkb1r/pp2pppp/3p1n2/8/3NP3/8/PPP2PPP/RNBQKB1R b KQkq - 1 5"},
    {"kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"},
    {"middle game", "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10"},
    {"promotions", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8"},
    {"queen against king", "8/8/8/4k3/8/8/8/4K2Q w - - 0 1"},
    {"two rooks", "8/8/8/3k4/8/8/8/R3K2R b KQ - 0 1"},
    {"rook ending", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1"},
    {"back rank", "6k1/5ppp/8/8/8/8/5PPP/3Q2K1 w - - 0 1"},
    {"pawn race", "8/P6k/8/8/8/8/6pK/8 w - - 0 1"},
    {"early queen", "r1b1kbnr/pppp1ppp/2n5/4p3/2B1P2q/5N2/PPPP1PPP/RNBQK2R w KQkq - 0 4"},
};

std::vector<std::uint8_t> builtFile(const char* name) {
  std::ifstream in(std::string(QV_PROGRAM_DIR) + "/" + name, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "cannot read %s/%s\n", QV_PROGRAM_DIR, name);
    std::exit(2);
  }
  return {std::istreambuf_iterator<char>(in), {}};
}

// A fault: the game, where, and what.
struct Fault {
  std::string what;
};

// How a game came to its end.
enum class Ending { Checkmate, Stalemate, MoveCap };

struct GameEnd {
  Ending ending;
};

class SoakPlatform : public HeadlessPlatform {
 public:
  SoakPlatform(std::unique_ptr<FileService> files, unsigned seed, bool goMode, int maxPlies)
      : HeadlessPlatform(std::move(files)), rng_(seed), goMode_(goMode), maxPlies_(maxPlies) {
    // Every reseed of the book's choice and of the loop sees another time.
    clock().setTime(3600.0 + seed % 70000);
    clock().setStepPerRead(0.013);
    stopAfter_ = 20 + static_cast<int>(rng_() % 300);
  }

  const Game* game = nullptr;
  // Half-moves made, counted for the summary (with the ones taken back).
  int halfMoves = 0;
  int takeBacks = 0;

 protected:
  // A key read when the queued keys are used up decides how the game goes on.
  void pumpEvents(PumpFor moment) override {
    if (moment == PumpFor::KeyRead) nextKeys();
    HeadlessPlatform::pumpEvents(moment);
  }

  std::string takeKeyDuringSearch() override {
    return ++stopTests_ >= stopAfter_ ? std::string(key::kSpace) : std::string();
  }

  void toneAsked(const ToneRecord& tone) override {
    if (tone.beep) return;
    stopTests_ = 0;
    if (tone.frequency == 1500 && tone.ticks == 2) {
      check(false);
      if (!goMode_ && game && game->history().historyCount() >= maxPlies_) {
        throw GameEnd{Ending::MoveCap};
      }
    }
  }

 private:
  void nextKeys() {
    check(true);
    if (pendingKeys() > 0) return;
    const GameControl& control = game->control();
    if (control.gameOver) throw GameEnd{Ending::Checkmate};
    if (page().rowText(7).find("STALEMATE!") != std::string::npos) {
      throw GameEnd{Ending::Stalemate};
    }
    if (!goMode_) {
      // AUTO never comes back to the prompt but where the engine's side
      // had no move.
      throw Fault{"a prompt during AUTO without a stalemate"};
    }
    const MoveHistory& history = game->history();
    if (history.historyCount() >= maxPlies_) throw GameEnd{Ending::MoveCap};
    if (history.historyCount() > 0 && rng_() % 6 == 0) {
      expectedAfterBack_ = replayHistory(history, 1);
      ++takeBacks;
      queueKeys("BACK\r");
    } else {
      queueKeys("GO\r");
    }
  }

  void check(bool atKeyRead) {
    if (!game) return;
    std::string problem = lastMoveProblem(*game);
    if (problem.empty()) problem = acceptedPositionProblem(*game);
    if (problem.empty() && atKeyRead) problem = workingBoardProblem(*game);
    if (problem.empty() && atKeyRead) problem = userMoveListProblem(*game);
    if (!problem.empty()) throw Fault{problem};

    const MoveHistory& history = game->history();
    const int count = history.historyCount();
    // BACK runs once its keys are read; the pass after it shows the result.
    if (expectedAfterBack_ && !atKeyRead) {
      if (game->savedBoard() != *expectedAfterBack_) {
        throw Fault{"BACK did not rebuild the position before the last half-move"};
      }
      expectedAfterBack_.reset();
    }
    // positions_[n]: the position after n half-moves of the history.
    if (count + 1 > static_cast<int>(positions_.size())) {
      if (count != static_cast<int>(positions_.size())) {
        throw Fault{"the history grew by more than one half-move in a pass"};
      }
      positions_.push_back(game->savedBoard());
      if (count > 0) ++halfMoves;
    } else {
      positions_.resize(static_cast<std::size_t>(count) + 1);
      positions_.back() = game->savedBoard();
    }
    if (count > 0) {
      MoveHistory copy = history;
      Position before;
      takeBackLastMove(copy, before);
      if (before.board != positions_[static_cast<std::size_t>(count - 1)]) {
        throw Fault{"taking back half-move " + std::to_string(count) + " (" +
                    moveText(history.moveHistory.back()) +
                    ") does not rebuild the position before it"};
      }
    }
  }

  std::mt19937 rng_;
  bool goMode_;
  int maxPlies_;
  int stopAfter_;
  int stopTests_ = 0;
  std::vector<Board> positions_;
  std::optional<Board> expectedAfterBack_;
};

// CHESS.LOG against the game: whole entries; in an AUTO game the logged
// moves are the history's, legal when replayed, ending in the position.
std::string logProblem(const MemoryFiles& files, const Game& game, int startSide, bool goMode) {
  const auto text = files.findText(kLogFileName);
  if (!text) return "no CHESS.LOG";
  const LogContents log = readLog(*text);
  if (!log.problem.empty()) return "CHESS.LOG: " + log.problem;
  if (!log.header) return "CHESS.LOG has no header";
  if (goMode) return {};
  const MoveHistory& history = game.history();
  std::vector<LogMoveEntry> moves;
  for (const LogMoveEntry& entry : log.entries) {
    if (!entry.move.empty()) moves.push_back(entry);
  }
  if (static_cast<int>(moves.size()) != history.historyCount()) {
    return "CHESS.LOG holds " + std::to_string(moves.size()) + " moves, the history " +
           std::to_string(history.historyCount());
  }
  for (std::size_t i = 0; i < moves.size(); ++i) {
    if (moves[i].move != moveText(history.moveHistory[i])) {
      return "CHESS.LOG line " + std::to_string(moves[i].line) + ": " + moves[i].move +
             " where the game played " + moveText(history.moveHistory[i]);
    }
  }
  const LogReplay replay = replayLog(log.entries, historyStartBoard(history), startSide);
  if (!replay.problem.empty()) return "CHESS.LOG " + replay.problem;
  for (const Board& end : replay.ends) {
    if (end == game.savedBoard()) return {};
  }
  return "the replay of CHESS.LOG does not end in the game's position";
}

struct GameReport {
  std::string fault;
  Ending ending = Ending::MoveCap;
  int plies = 0;
  int halfMoves = 0;
  int takeBacks = 0;
  std::string winner;
};

GameReport playGame(int number, int maxPlies) {
  // Every other game from the start position, where the book's random
  // choice varies the opening; the others from the FEN.IN starts in turn.
  const Start& start =
      number % 2 == 0
          ? kStarts[0]
          : kStarts[1 + static_cast<std::size_t>(number / 2) % (std::size(kStarts) - 1)];
  const bool goMode = number % 4 == 3;
  auto files = std::make_unique<MemoryFiles>();
  MemoryFiles& disk = *files;
  files->put("PIECES.EGA", test::blankPieceImages());
  for (const char* name : {"BOOK.REC", "BOOK.IDX", "BOOK.DBA"}) files->put(name, builtFile(name));
  int startSide = kWhite;
  std::string keys;
  if (start.fen) {
    std::string error;
    const auto checked = positionFromFen(start.fen, &error);
    if (!checked) {
      GameReport refused;
      refused.fault = std::string("start ") + start.name + ": " + error;
      return refused;
    }
    startSide = checked->sideToMove;
    files->put("FEN.IN", std::string(start.fen) + "\r\n");
    keys = "FEN\r";
  }
  keys += goMode ? "GO\r" : "AUTO\r";

  SoakPlatform platform(std::move(files), 7919u * static_cast<unsigned>(number) + 1, goMode,
                        maxPlies);
  platform.queueKeys(keys);
  GameReport report;
  Game game(platform);
  platform.game = &game;
  try {
    game.run();
    report.fault = "the game ended without its final wait";
  } catch (const GameEnd& end) {
    report.ending = end.ending;
  } catch (const Fault& fault) {
    report.fault = fault.what;
  } catch (const ServiceError& error) {
    report.fault = std::string("service error: ") + error.what();
  } catch (const ProgramExit&) {
    report.fault = "the keys ran out";
  }
  report.plies = game.history().historyCount();
  report.halfMoves = platform.halfMoves;
  report.takeBacks = platform.takeBacks;
  if (report.fault.empty()) report.fault = logProblem(disk, game, startSide, goMode);
  if (report.ending == Ending::Checkmate) {
    Position pos;
    pos.board = game.savedBoard();
    findKings(pos);
    report.winner = isKingAttacked(pos, kWhite) ? "black" : "white";
  }
  std::string opening;
  for (int i = 0; i < std::min(4, game.history().historyCount()); ++i) {
    opening += moveText(game.history().moveHistory[static_cast<std::size_t>(i)]) + " ";
  }
  std::printf("game %3d  %-18s %-4s %-20s %4d plies  ", number, start.name, goMode ? "GO" : "AUTO",
              opening.c_str(), report.plies);
  if (!report.fault.empty()) {
    std::printf("FAULT: %s\n", report.fault.c_str());
  } else if (report.ending == Ending::Checkmate) {
    std::printf("checkmate, %s wins\n", report.winner.c_str());
  } else if (report.ending == Ending::Stalemate) {
    std::printf("stalemate\n");
  } else {
    std::printf("move cap%s\n",
                goMode ? (" (" + std::to_string(report.takeBacks) + " take-backs)").c_str() : "");
  }
  std::fflush(stdout);
  return report;
}

}  // namespace
}  // namespace qv::test

int main(int argc, char** argv) {
  int games = 50;
  int maxPlies = 200;
  int first = 0;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    const int value = std::atoi(argv[i + 1]);
    if (option == "--games") {
      games = value;
    } else if (option == "--max-plies") {
      maxPlies = value;
    } else if (option == "--first") {
      first = value;
    } else {
      std::fprintf(stderr, "usage: %s [--games N] [--max-plies P] [--first G]\n", argv[0]);
      return 2;
    }
  }
  const auto began = std::chrono::steady_clock::now();
  int faults = 0, mates = 0, stalemates = 0, capped = 0, halfMoves = 0;
  for (int g = first; g < first + games; ++g) {
    const qv::test::GameReport report = qv::test::playGame(g, maxPlies);
    halfMoves += report.halfMoves;
    if (!report.fault.empty()) {
      ++faults;
    } else if (report.ending == qv::test::Ending::Checkmate) {
      ++mates;
    } else if (report.ending == qv::test::Ending::Stalemate) {
      ++stalemates;
    } else {
      ++capped;
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  std::printf(
      "%d games, %d half-moves in %.1f s: %d checkmates, %d stalemates, %d at the move cap "
      "(%d plies); %d faults\n",
      games, halfMoves, seconds, mates, stalemates, capped, maxPlies, faults);
  return faults == 0 ? 0 : 1;
}
