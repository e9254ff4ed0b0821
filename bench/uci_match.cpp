// qv_uci_match: a short match of a UCI engine (ours) against an xboard engine
// (for example Debian's fairymax) at a fixed time per move or on a game clock
// (base and increment, with the clocks kept here), refereed with our
// board library: checkmate, stalemate, threefold repetition, the 50-move
// rule, bare kings (or a king and one minor piece) and a move cap end a game;
// an illegal move, a resignation, a silent engine or a fallen flag loses it.
// On a clock it also reports how the UCI engine spent its time. Game pairs
// start from the same opening line with the colours swapped, so that the
// games differ even when both engines would always play alike.
//
// usage: qv_uci_match --uci PATH --xboard PATH [--games N] [--seconds S]
//                     [--clock BASE+INC] [--max-plies N] [--jobs J]
//                     [--first-game K]
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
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

// The time control of a match: a fixed time per move, or a game clock.
struct TimeControl {
  int seconds = 1;     // per move, without a clock
  bool clock = false;  // a game clock of `base` seconds and `increment` a move
  double base = 0.0;
  double increment = 0.0;
};

// The clocks when a move is asked for (seconds; unused without a clock).
struct ClockReading {
  double white = 0.0;
  double black = 0.0;
  double own = 0.0;    // the mover's
  double other = 0.0;  // its opponent's
  // How long the referee waits for the move.
  double wait = 0.0;
};

long long milliseconds(double seconds) {
  return std::max(0LL, static_cast<long long>(seconds * 1000.0));
}

// One side of a game: told the moves so far, asked for its move.
class Player {
 public:
  virtual ~Player() = default;
  virtual void newGame() = 0;
  // The move for the position after `moves`, or "" (with `why`) for none.
  virtual std::string move(const std::vector<std::string>& moves, const ClockReading& clocks,
                           std::string& why) = 0;
};

class UciPlayer : public Player {
 public:
  UciPlayer(const std::string& path, const TimeControl& time) : peer_(path), time_(time) {
    peer_.send("uci");
    if (!peer_.waitFor("uciok", Clock::now() + std::chrono::seconds(10)))
      throw std::runtime_error("no uciok from " + path);
  }
  void newGame() override {
    peer_.send("ucinewgame");
    peer_.send("isready");
    peer_.waitFor("readyok", Clock::now() + std::chrono::seconds(10));
  }
  std::string move(const std::vector<std::string>& moves, const ClockReading& clocks,
                   std::string& why) override {
    std::string position = "position startpos";
    if (!moves.empty()) position += " moves";
    for (const std::string& m : moves) position += " " + m;
    peer_.send(position);
    if (time_.clock) {
      const std::string inc = std::to_string(milliseconds(time_.increment));
      peer_.send("go wtime " + std::to_string(milliseconds(clocks.white)) + " btime " +
                 std::to_string(milliseconds(clocks.black)) + " winc " + inc + " binc " + inc);
    } else {
      peer_.send("go movetime " + std::to_string(time_.seconds * 1000));
    }
    const auto line = peer_.waitFor("bestmove ", deadline(clocks));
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
  Clock::time_point deadline(const ClockReading& clocks) const {
    return Clock::now() + std::chrono::milliseconds(milliseconds(clocks.wait));
  }
  Peer peer_;
  TimeControl time_;
};

class XboardPlayer : public Player {
 public:
  XboardPlayer(const std::string& path, const TimeControl& time) : peer_(path), time_(time) {
    peer_.send("xboard");
    peer_.send("protover 2");
    peer_.waitFor("feature done=1", Clock::now() + std::chrono::seconds(5));
  }
  void newGame() override {
    peer_.send("new");
    peer_.send("force");
    if (time_.clock) {
      const int base = static_cast<int>(time_.base);
      std::ostringstream level;
      level << "level 0 " << base / 60 << ":" << (base % 60 < 10 ? "0" : "") << base % 60 << " "
            << time_.increment;
      peer_.send(level.str());
    } else {
      peer_.send("st " + std::to_string(time_.seconds));
    }
    peer_.send("easy");
    peer_.send("nopost");
    told_ = 0;
  }
  std::string move(const std::vector<std::string>& moves, const ClockReading& clocks,
                   std::string& why) override {
    peer_.send("force");
    for (; told_ < moves.size(); ++told_) peer_.send(moves[told_]);
    if (time_.clock) {
      peer_.send("time " + std::to_string(milliseconds(clocks.own) / 10));
      peer_.send("otim " + std::to_string(milliseconds(clocks.other) / 10));
    }
    peer_.send("go");
    const auto deadline = Clock::now() + std::chrono::milliseconds(milliseconds(clocks.wait));
    while (auto line = peer_.readLine(deadline)) {
      if (line->rfind("move ", 0) == 0) {
        ++told_;  // its own move is on its board
        return line->substr(5);
      }
      if (line->rfind("resign", 0) == 0 || line->find(" resign") != std::string::npos) {
        why = "resigned";
        return {};
      }
    }
    why = "no move in time";
    return {};
  }

 private:
  Peer peer_;
  TimeControl time_;
  std::size_t told_ = 0;
};

// The opening lines the game pairs start from, in turn.
constexpr const char* kOpenings[] = {
    "e2e4 e7e5 g1f3 b8c6", "e2e4 c7c5 g1f3 d7d6", "d2d4 d7d5 c2c4 e7e6", "d2d4 g8f6 c2c4 g7g6",
    "e2e4 e7e6 d2d4 d7d5", "c2c4 e7e5 b1c3 g8f6", "e2e4 c7c6 d2d4 d7d5", "g1f3 d7d5 g2g3 g8f6",
    "d2d4 g8f6 c2c4 e7e6", "e2e4 d7d6 d2d4 g8f6",
};

std::vector<std::string> openingMoves(int pair) {
  std::istringstream words(kOpenings[pair % std::size(kOpenings)]);
  std::vector<std::string> moves;
  for (std::string m; words >> m;) moves.push_back(m);
  return moves;
}

// One move of the UCI engine on a clock.
struct MoveTime {
  int moveNumber = 0;     // the game's full-move number
  double leftBefore = 0;  // its clock when asked
  double used = 0;        // seconds until its answer
  double leftAfter = 0;   // its clock after the move, increment added
};

struct GameResult {
  double uciPoints = 0;  // 1, 0.5 or 0 for the UCI engine
  std::string reason;
  bool lostOnTime = false;  // by the UCI engine
  std::vector<std::string> moves;
  std::vector<MoveTime> uciTimes;
};

GameResult playGame(Player& white, Player& black, bool uciIsWhite, int maxPlies,
                    const TimeControl& time, const std::vector<std::string>& opening) {
  double clocks[2] = {time.base, time.base};  // kWhite, kBlack
  qv::bench::Referee referee;
  GameResult result;
  const auto score = [&](int winner) {  // kWhite, kBlack, or -1 for a draw
    if (winner < 0) return 0.5;
    return (winner == qv::kWhite) == uciIsWhite ? 1.0 : 0.0;
  };
  white.newGame();
  black.newGame();
  for (;;) {
    const int side = referee.side();
    const qv::bench::GameEnd end = referee.gameEnd(static_cast<int>(result.moves.size()), maxPlies);
    if (end.over) {
      result.uciPoints = score(end.winner);
      result.reason = end.reason;
      return result;
    }
    Player& mover = side == qv::kWhite ? white : black;
    std::string why;
    const std::size_t ply = result.moves.size();
    ClockReading reading;
    reading.white = clocks[qv::kWhite];
    reading.black = clocks[qv::kBlack];
    reading.own = clocks[side];
    reading.other = clocks[qv::otherSide(side)];
    // A second of grace past the flag, to tell a late move from a silent engine.
    reading.wait = time.clock ? reading.own + 1.0 : time.seconds * 5.0 + 5.0;
    const auto asked = Clock::now();
    const bool fromOpening = ply < opening.size();
    const std::string text = fromOpening ? opening[ply] : mover.move(result.moves, reading, why);
    const double used = std::chrono::duration<double>(Clock::now() - asked).count();
    if (time.clock && !fromOpening) {
      clocks[side] -= used;
      if (clocks[side] < 0) {
        result.uciPoints = score(qv::otherSide(side));
        result.reason = std::string(side == qv::kWhite ? "white " : "black ") + "lost on time";
        result.lostOnTime = (side == qv::kWhite) == uciIsWhite;
        return result;
      }
      clocks[side] += time.increment;
      if ((side == qv::kWhite) == uciIsWhite) {
        result.uciTimes.push_back({static_cast<int>(ply / 2) + 1, reading.own, used, clocks[side]});
      }
    }
    const auto move = referee.find(text);
    if (!move) {
      result.uciPoints = score(qv::otherSide(side));
      result.reason = (side == qv::kWhite ? "white " : "black ") +
                      (why.empty() ? "played the illegal move '" + text + "'" : why);
      return result;
    }
    result.moves.push_back(qv::uciMoveText(move->move()));
    if (referee.play(*move)) {
      result.uciPoints = 0.5;
      result.reason = "threefold repetition";
      return result;
    }
  }
}

struct Settings {
  std::string uci;
  std::string xboard;
  int games = 10;
  TimeControl time;
  int maxPlies = 300;
  int jobs = 1;
  int firstGame = 0;  // the number of the first game, 0 on; games go on from there
};

int usage() {
  std::cerr << "usage: qv_uci_match --uci PATH --xboard PATH [--games N] [--seconds S]\n"
               "                    [--clock BASE+INC] [--max-plies N] [--jobs J]\n"
               "                    [--first-game K]\n";
  return 2;
}

// "60+0.5": a base of 60 s and 0.5 s a move.
bool readClock(const std::string& text, TimeControl& time) {
  const auto plus = text.find('+');
  try {
    time.base = std::stod(text.substr(0, plus));
    time.increment = plus == std::string::npos ? 0.0 : std::stod(text.substr(plus + 1));
  } catch (const std::exception&) {
    return false;
  }
  time.clock = true;
  return time.base > 0 && time.increment >= 0;
}

// One game's use of the UCI engine's clock.
std::string clockSummary(const GameResult& r) {
  double largest = 0;
  double first = 0;
  double lowest = -1;
  for (std::size_t i = 0; i < r.uciTimes.size(); ++i) {
    const MoveTime& m = r.uciTimes[i];
    if (m.leftBefore > 0) largest = std::max(largest, m.used / m.leftBefore);
    if (i < 15) first += m.used;
    if (m.moveNumber < 60 && (lowest < 0 || m.leftAfter < lowest)) lowest = m.leftAfter;
  }
  std::ostringstream text;
  text << "clock: " << r.uciTimes.size() << " moves, largest share " << largest * 100
       << "%, first 15 moves " << first << " s, lowest before move 60 " << lowest << " s";
  return text.str();
}

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// How the UCI engine spent its clock over the match.
struct TimeFigures {
  double largestShare = 0;             // the most of its time left one move used
  std::vector<double> firstMovesUsed;  // a game each: seconds of its first 15 moves
  int gamesBelowTenth = 0;             // games whose clock fell below 10% of base before move 60
  int lossesOnTime = 0;
  int moves = 0;

  void add(const GameResult& r, double base) {
    double first = 0;
    bool below = false;
    for (std::size_t i = 0; i < r.uciTimes.size(); ++i) {
      const MoveTime& m = r.uciTimes[i];
      if (m.leftBefore > 0) largestShare = std::max(largestShare, m.used / m.leftBefore);
      if (i < 15) first += m.used;
      if (m.moveNumber < 60 && m.leftAfter < 0.1 * base) below = true;
    }
    if (r.uciTimes.size() >= 15) firstMovesUsed.push_back(first);
    gamesBelowTenth += below ? 1 : 0;
    lossesOnTime += r.lostOnTime ? 1 : 0;
    moves += static_cast<int>(r.uciTimes.size());
  }
};

}  // namespace

int main(int argc, char** argv) {
  Settings settings;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return usage();
    const std::string value = argv[++i];
    if (arg == "--uci") {
      settings.uci = value;
    } else if (arg == "--xboard") {
      settings.xboard = value;
    } else if (arg == "--games") {
      settings.games = std::stoi(value);
    } else if (arg == "--seconds") {
      settings.time.seconds = std::stoi(value);
    } else if (arg == "--clock") {
      if (!readClock(value, settings.time)) return usage();
    } else if (arg == "--max-plies") {
      settings.maxPlies = std::stoi(value);
    } else if (arg == "--first-game") {
      settings.firstGame = std::max(0, std::stoi(value));
    } else if (arg == "--jobs") {
      settings.jobs = std::max(1, std::stoi(value));
    } else {
      return usage();
    }
  }
  if (settings.uci.empty() || settings.xboard.empty() || settings.games < 1) return usage();
  signal(SIGPIPE, SIG_IGN);

  std::mutex report;
  std::atomic<int> next{0};
  double points = 0;
  int wins = 0, losses = 0, draws = 0;
  TimeFigures figures;
  const auto worker = [&] {
    for (int index = next++; index < settings.games; index = next++) {
      const int game = settings.firstGame + index;
      const bool uciIsWhite = game % 2 == 0;
      UciPlayer ours(settings.uci, settings.time);
      XboardPlayer theirs(settings.xboard, settings.time);
      Player& white = uciIsWhite ? static_cast<Player&>(ours) : theirs;
      Player& black = uciIsWhite ? static_cast<Player&>(theirs) : ours;
      const GameResult r = playGame(white, black, uciIsWhite, settings.maxPlies, settings.time,
                                    openingMoves(game / 2));
      const std::lock_guard lock(report);
      figures.add(r, settings.time.base);
      points += r.uciPoints;
      (r.uciPoints == 1 ? wins : r.uciPoints == 0 ? losses : draws) += 1;
      std::cout << "game " << game + 1 << ": UCI engine " << (uciIsWhite ? "white" : "black")
                << ", scores " << r.uciPoints << " (" << r.reason << ", " << r.moves.size()
                << " plies):";
      for (const std::string& m : r.moves) std::cout << ' ' << m;
      if (settings.time.clock) std::cout << "\n  " << clockSummary(r);
      std::cout << "\n" << std::flush;
    }
  };
  std::vector<std::thread> threads;
  for (int j = 0; j < std::min(settings.jobs, settings.games); ++j) threads.emplace_back(worker);
  for (std::thread& t : threads) t.join();
  std::cout << "UCI engine: +" << wins << " -" << losses << " =" << draws << ", " << points << "/"
            << settings.games;
  if (!settings.time.clock) {
    std::cout << " at " << settings.time.seconds << " s per move\n";
    return 0;
  }
  std::cout << " at " << settings.time.base << " s + " << settings.time.increment << " s\n"
            << "UCI engine's clock over " << figures.moves << " moves: largest share of the time"
            << " left used by one move " << figures.largestShare * 100 << "%, median time of"
            << " its first 15 moves " << median(figures.firstMovesUsed) << " s (over "
            << figures.firstMovesUsed.size() << " games), below 10% of base before move 60 in "
            << figures.gamesBelowTenth << " of " << settings.games << " games, lost on time "
            << figures.lossesOnTime << "\n";
  return 0;
}
