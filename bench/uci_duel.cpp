// qv_uci_duel: a match of two UCI engines on a game clock, refereed with our
// board library: checkmate, stalemate, threefold repetition, the 50-move
// rule, bare kings (or a king and one minor piece) and a move cap end a
// game; an illegal move, a silent engine or a fallen flag loses it. Each
// engine gets its own setoption lines (for example a strength setting).
// Game pairs start from the same opening line with the colours swapped; the
// lines are taken in turn from a fixed list. The summary gives the first
// engine's score and the rating difference it means, with a 95% interval
// from the standard error of the game results.
//
// usage: qv_uci_duel --first PATH --second PATH [--first-option NAME=VALUE]...
//                    [--second-option NAME=VALUE]... [--games N] [--clock BASE+INC]
//                    [--grace MS] [--max-plies N] [--jobs J] [--first-game K]
//
// --grace MS: a move may run up to MS milliseconds past its side's clock
// without losing (the clock then stands at 0 before the increment).
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "board/notation.h"
#include "engine_process.h"
#include "match_rules.h"

namespace {

using qv::bench::Clock;
using qv::bench::Peer;

struct GameClock {
  long long baseMs = 10000;
  long long incrementMs = 100;
  // How far a move may run past the clock without losing (the clock then
  // stands at 0): room for a machine shared with other work.
  long long graceMs = 0;
};

class UciPlayer {
 public:
  UciPlayer(const std::string& path, const std::vector<std::string>& options) : peer_(path) {
    peer_.send("uci");
    if (!peer_.waitFor("uciok", Clock::now() + std::chrono::seconds(10)))
      throw std::runtime_error("no uciok from " + path);
    for (const std::string& option : options) {
      const auto equals = option.find('=');
      peer_.send("setoption name " + option.substr(0, equals) +
                 (equals == std::string::npos ? "" : " value " + option.substr(equals + 1)));
    }
  }
  void newGame() {
    peer_.send("ucinewgame");
    peer_.send("isready");
    peer_.waitFor("readyok", Clock::now() + std::chrono::seconds(10));
  }
  // The move for the position after `moves` with the clocks as they stand;
  // `used` is the wall time it took. "" (with `why`) for none.
  std::string move(const std::vector<std::string>& moves, const long long clocks[2],
                   const GameClock& clock, long long ownLeft, long long& usedMs, std::string& why) {
    std::string position = "position startpos";
    if (!moves.empty()) position += " moves";
    for (const std::string& m : moves) position += " " + m;
    peer_.send(position);
    const auto start = Clock::now();
    peer_.send("go wtime " + std::to_string(clocks[0]) + " btime " + std::to_string(clocks[1]) +
               " winc " + std::to_string(clock.incrementMs) + " binc " +
               std::to_string(clock.incrementMs));
    const auto line = peer_.waitFor("bestmove ", start + std::chrono::milliseconds(ownLeft + 2000));
    usedMs = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    if (!line) {
      why = "no bestmove in time";
      return {};
    }
    std::istringstream words(line->substr(9));
    std::string m;
    words >> m;
    return m;
  }

 private:
  Peer peer_;
};

// The opening lines the game pairs start from, in turn.
constexpr const char* kOpenings[] = {
    "e2e4 e7e5 g1f3 b8c6 f1b5 a7a6",
    "e2e4 e7e5 g1f3 b8c6 f1c4 f8c5",
    "e2e4 e7e5 g1f3 g8f6",
    "e2e4 e7e5 b1c3 g8f6",
    "e2e4 e7e5 f2f4 e5f4",
    "e2e4 c7c5 g1f3 d7d6 d2d4",
    "e2e4 c7c5 g1f3 b8c6 d2d4",
    "e2e4 c7c5 b1c3 b8c6",
    "e2e4 c7c5 c2c3 g8f6",
    "e2e4 e7e6 d2d4 d7d5 b1c3",
    "e2e4 e7e6 d2d4 d7d5 e4e5",
    "e2e4 c7c6 d2d4 d7d5 e4e5",
    "e2e4 c7c6 d2d4 d7d5 b1c3 d5e4",
    "e2e4 d7d6 d2d4 g8f6 b1c3",
    "e2e4 g7g6 d2d4 f8g7",
    "e2e4 d7d5 e4d5 d8d5 b1c3",
    "e2e4 g8f6 e4e5 f6d5",
    "e2e4 b7b6 d2d4 c8b7",
    "d2d4 d7d5 c2c4 e7e6 b1c3",
    "d2d4 d7d5 c2c4 c7c6 g1f3",
    "d2d4 d7d5 c2c4 d5c4",
    "d2d4 g8f6 c2c4 g7g6 b1c3 f8g7",
    "d2d4 g8f6 c2c4 e7e6 b1c3 f8b4",
    "d2d4 g8f6 c2c4 e7e6 g1f3 b7b6",
    "d2d4 g8f6 c2c4 c7c5 d4d5",
    "d2d4 f7f5 g2g3 g8f6",
    "d2d4 d7d5 g1f3 g8f6 c1f4",
    "d2d4 g8f6 c1g5",
    "d2d4 d7d6 e2e4 g8f6",
    "c2c4 e7e5 b1c3 g8f6",
    "c2c4 c7c5 g1f3 g8f6",
    "c2c4 g8f6 b1c3 e7e6",
    "g1f3 d7d5 g2g3 g8f6",
    "g1f3 g8f6 c2c4 g7g6",
    "f2f4 d7d5 g1f3",
    "b2b3 e7e5 c1b2 b8c6",
    "e2e4 e7e5 d2d4 e5d4 d1d4",
    "e2e4 e7e5 g1f3 d7d6 d2d4",
    "e2e4 c7c5 g1f3 e7e6 d2d4",
    "d2d4 e7e6 c2c4 f8b4",
};

std::vector<std::string> openingMoves(int pair) {
  std::istringstream words(kOpenings[pair % std::size(kOpenings)]);
  std::vector<std::string> moves;
  for (std::string m; words >> m;) moves.push_back(m);
  return moves;
}

struct GameResult {
  double firstPoints = 0;  // 1, 0.5 or 0 for the first engine
  std::string reason;
  std::vector<std::string> moves;
};

GameResult playGame(UciPlayer& white, UciPlayer& black, bool firstIsWhite, int maxPlies,
                    const GameClock& clock, const std::vector<std::string>& opening) {
  qv::bench::Referee referee;
  long long clocks[2] = {clock.baseMs, clock.baseMs};
  GameResult result;
  const auto score = [&](int winner) {  // kWhite, kBlack, or -1 for a draw
    if (winner < 0) return 0.5;
    return (winner == qv::kWhite) == firstIsWhite ? 1.0 : 0.0;
  };
  white.newGame();
  black.newGame();
  for (;;) {
    const int side = referee.side();
    const qv::bench::GameEnd end = referee.gameEnd(static_cast<int>(result.moves.size()), maxPlies);
    if (end.over) {
      result.firstPoints = score(end.winner);
      result.reason = end.reason;
      return result;
    }
    UciPlayer& mover = side == qv::kWhite ? white : black;
    const int own = side == qv::kWhite ? 0 : 1;
    std::string why;
    const std::size_t ply = result.moves.size();
    std::string text;
    if (ply < opening.size()) {
      text = opening[ply];
    } else {
      long long used = 0;
      text = mover.move(result.moves, clocks, clock, clocks[own], used, why);
      clocks[own] -= used;
      if (why.empty() && clocks[own] < -clock.graceMs) why = "lost on time";
      clocks[own] = std::max(clocks[own], 0LL) + clock.incrementMs;
    }
    const auto move = why.empty() ? referee.find(text) : std::nullopt;
    if (!move) {
      result.firstPoints = score(qv::otherSide(side));
      result.reason = (side == qv::kWhite ? "white " : "black ") +
                      (why.empty() ? "played the illegal move '" + text + "'" : why);
      return result;
    }
    result.moves.push_back(qv::uciMoveText(move->move()));
    if (referee.play(*move)) {
      result.firstPoints = 0.5;
      result.reason = "threefold repetition";
      return result;
    }
  }
}

struct Settings {
  std::string first;
  std::string second;
  std::vector<std::string> firstOptions;
  std::vector<std::string> secondOptions;
  int games = 10;
  GameClock clock;
  int maxPlies = 400;
  int jobs = 1;
  int firstGame = 1;
};

int usage() {
  std::cerr << "usage: qv_uci_duel --first PATH --second PATH [--first-option NAME=VALUE]...\n"
               "                   [--second-option NAME=VALUE]... [--games N]\n"
               "                   [--clock BASE+INC] [--grace MS] [--max-plies N] [--jobs J]\n"
               "                   [--first-game K]\n";
  return 2;
}

// The rating difference of a score fraction.
double eloOf(double fraction) {
  fraction = std::clamp(fraction, 1e-6, 1.0 - 1e-6);
  return 400.0 * std::log10(fraction / (1.0 - fraction));
}

}  // namespace

int main(int argc, char** argv) {
  Settings settings;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return usage();
    const std::string value = argv[++i];
    if (arg == "--first") {
      settings.first = value;
    } else if (arg == "--second") {
      settings.second = value;
    } else if (arg == "--first-option") {
      settings.firstOptions.push_back(value);
    } else if (arg == "--second-option") {
      settings.secondOptions.push_back(value);
    } else if (arg == "--games") {
      settings.games = std::stoi(value);
    } else if (arg == "--clock") {
      const auto plus = value.find('+');
      settings.clock.baseMs = std::llround(std::stod(value.substr(0, plus)) * 1000);
      settings.clock.incrementMs =
          plus == std::string::npos ? 0 : std::llround(std::stod(value.substr(plus + 1)) * 1000);
    } else if (arg == "--grace") {
      settings.clock.graceMs = std::max(0, std::stoi(value));
    } else if (arg == "--max-plies") {
      settings.maxPlies = std::stoi(value);
    } else if (arg == "--jobs") {
      settings.jobs = std::max(1, std::stoi(value));
    } else if (arg == "--first-game") {
      settings.firstGame = std::max(1, std::stoi(value));
    } else {
      return usage();
    }
  }
  if (settings.first.empty() || settings.second.empty() || settings.games < 1) return usage();
  signal(SIGPIPE, SIG_IGN);

  std::mutex report;
  std::atomic<int> next{0};
  std::vector<double> results;
  int wins = 0, losses = 0, draws = 0;
  int timeLosses[2] = {0, 0};  // the first engine's, the second's
  const auto worker = [&] {
    for (int index = next++; index < settings.games; index = next++) {
      const int game = settings.firstGame - 1 + index;
      const bool firstIsWhite = game % 2 == 0;
      UciPlayer first(settings.first, settings.firstOptions);
      UciPlayer second(settings.second, settings.secondOptions);
      UciPlayer& white = firstIsWhite ? first : second;
      UciPlayer& black = firstIsWhite ? second : first;
      const GameResult r = playGame(white, black, firstIsWhite, settings.maxPlies, settings.clock,
                                    openingMoves(game / 2));
      const std::lock_guard lock(report);
      results.push_back(r.firstPoints);
      (r.firstPoints == 1 ? wins : r.firstPoints == 0 ? losses : draws) += 1;
      if (r.reason.ends_with("lost on time")) ++timeLosses[r.firstPoints == 0 ? 0 : 1];
      std::cout << "game " << game + 1 << ": first engine " << (firstIsWhite ? "white" : "black")
                << ", scores " << r.firstPoints << " (" << r.reason << ", " << r.moves.size()
                << " plies):";
      for (const std::string& m : r.moves) std::cout << ' ' << m;
      std::cout << "\n" << std::flush;
    }
  };
  std::vector<std::thread> threads;
  for (int j = 0; j < std::min(settings.jobs, settings.games); ++j) threads.emplace_back(worker);
  for (std::thread& t : threads) t.join();

  const double n = static_cast<double>(results.size());
  double sum = 0, squares = 0;
  for (const double x : results) {
    sum += x;
    squares += x * x;
  }
  const double mean = sum / n;
  const double error = std::sqrt(std::max(0.0, squares / n - mean * mean) / n);
  char figures[300];
  std::snprintf(figures, sizeof figures,
                "first engine: +%d -%d =%d, %.1f/%d (%.1f%%), Elo %+.0f, 95%% interval %+.0f to "
                "%+.0f; lost on time: first %d, second %d\n",
                wins, losses, draws, sum, static_cast<int>(n), 100 * mean, eloOf(mean),
                eloOf(mean - 1.96 * error), eloOf(mean + 1.96 * error), timeLosses[0],
                timeLosses[1]);
  std::cout << figures;
  return 0;
}
