// Many position/go cycles in one engine process, as a long match would send
// them: positions from a list and from random play, every kind of go with a
// short budget (movetime, depth, a game clock, infinite with stop), isready
// before each go and now and then during a search, ucinewgame every so
// often. Each bestmove must be legal in its position (0000 only without a
// legal move), each isready answered, and the engine's peak resident memory
// (VmHWM in /proc/PID/status) may grow by at most a bound from the tenth
// cycle to the last.
//
//   qv_uci_soak ENGINE [--cycles N] [--max-growth-kb K] [--seed S]
//
// Prints the memory figures after 10 cycles and at the end; exit status 1
// after a fault.
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "board/fen.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/notation.h"

extern char** environ;

namespace {

using qv::Position;

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "FAIL: %s\n", what.c_str());
  std::exit(1);
}

// The engine on two pipes.
class Engine {
 public:
  explicit Engine(const char* path) {
    int toEngine[2];
    int fromEngine[2];
    if (pipe(toEngine) != 0 || pipe(fromEngine) != 0) fail("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toEngine[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromEngine[1], 1);
    posix_spawn_file_actions_addclose(&actions, toEngine[1]);
    posix_spawn_file_actions_addclose(&actions, fromEngine[0]);
    char* argv[] = {const_cast<char*>(path), nullptr};
    if (posix_spawn(&pid_, path, &actions, nullptr, argv, environ) != 0) {
      fail(std::string("cannot start ") + path);
    }
    posix_spawn_file_actions_destroy(&actions);
    close(toEngine[0]);
    close(fromEngine[1]);
    in_ = toEngine[1];
    out_ = fromEngine[0];
  }

  ~Engine() {
    close(in_);
    close(out_);
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  void send(const std::string& line) {
    const std::string text = line + "\n";
    if (write(in_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
      fail("cannot write '" + line + "'");
    }
  }

  // The next line, waiting at most `seconds`.
  std::string readLine(double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
      const auto end = buffer_.find('\n');
      if (end != std::string::npos) {
        std::string line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return line;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                            deadline - std::chrono::steady_clock::now())
                            .count();
      if (left <= 0) fail("no line from the engine within " + std::to_string(seconds) + " s");
      pollfd fd{out_, POLLIN, 0};
      if (poll(&fd, 1, static_cast<int>(left)) < 0) fail("poll");
      if (fd.revents == 0) continue;
      char chunk[4096];
      const ssize_t n = read(out_, chunk, sizeof chunk);
      if (n <= 0) fail("the engine ended");
      buffer_.append(chunk, static_cast<std::size_t>(n));
    }
  }

  // A figure of /proc/PID/status in kB (VmHWM, VmRSS).
  long statusKb(const char* field) const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/status");
    for (std::string line; std::getline(in, line);) {
      if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field) + 1);
    }
    fail(std::string("no ") + field + " in /proc/PID/status");
  }

  // Sends quit and waits for the process to end; its exit status.
  int quit() {
    send("quit");
    int status = 0;
    for (int i = 0; i < 500; ++i) {
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      usleep(10000);
    }
    fail("the engine did not end within 5 s of quit");
  }

 private:
  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  std::string buffer_;
};

const char* const kFens[] = {
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "1k4b1/pp4pp/2r5/4p3/3p2PP/qPpP1P2/P1P1NQ2/KR6 b - - 0 1",
    "8/8/8/4k3/8/8/8/4K2Q w - - 0 1",
    "7k/6Q1/6K1/8/8/8/8/8 b - - 0 1",  // checkmated
    "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1",  // stalemate
    "8/P6k/8/8/8/8/6pK/8 w - - 0 1",
};

struct Cycle {
  std::string positionCommand;
  Position position;
  int side = qv::kWhite;
};

// A position from the list, or random play from the start (up to 40
// half-moves), written as the GUI would.
Cycle makeCycle(std::mt19937& rng) {
  Cycle cycle;
  std::string base;
  if (rng() % 3 == 0) {
    const char* fen = kFens[rng() % std::size(kFens)];
    const auto pos = qv::positionFromFen(fen);
    if (!pos) fail(std::string("a listed FEN is refused: ") + fen);
    cycle.position = pos->position;
    cycle.side = pos->sideToMove;
    base = std::string("position fen ") + fen;
  } else {
    const auto pos = qv::positionFromFen(qv::kStartFen);
    cycle.position = pos->position;
    base = "position startpos";
  }
  const int plies = static_cast<int>(rng() % 41);
  std::string moves;
  for (int i = 0; i < plies; ++i) {
    qv::MoveList legal;
    qv::generateMoves(cycle.position, cycle.side, legal);
    if (legal.count == 0) break;
    const qv::Move move =
        legal[1 + static_cast<int>(rng() % static_cast<unsigned>(legal.count))].move();
    moves += ' ';
    moves += qv::uciMoveText(move);
    qv::makeMove(cycle.position, move);
    cycle.side = qv::otherSide(cycle.side);
  }
  cycle.positionCommand = base;
  if (!moves.empty()) {
    cycle.positionCommand += " moves";
    cycle.positionCommand += moves;
  }
  return cycle;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s ENGINE [--cycles N] [--max-growth-kb K] [--seed S]\n", argv[0]);
    return 2;
  }
  int cycles = 1000;
  long maxGrowthKb = 4096;
  unsigned seed = 1;
  for (int i = 2; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--cycles") {
      cycles = std::atoi(argv[i + 1]);
    } else if (option == "--max-growth-kb") {
      maxGrowthKb = std::atol(argv[i + 1]);
    } else if (option == "--seed") {
      seed = static_cast<unsigned>(std::atol(argv[i + 1]));
    } else {
      std::fprintf(stderr, "unknown option %s\n", option.c_str());
      return 2;
    }
  }
  // Generous for a loaded machine or a sanitizer build; only a hung engine
  // waits this long.
  constexpr double kPatience = 60;
  std::mt19937 rng(seed);
  Engine engine(argv[1]);
  engine.send("uci");
  while (engine.readLine(kPatience) != "uciok") {
  }

  long hwmAt10 = 0, rssAt10 = 0;
  int readyoks = 0, isreadys = 0, bookMoves = 0, noMoves = 0;
  const auto began = std::chrono::steady_clock::now();
  for (int c = 1; c <= cycles; ++c) {
    if (c % 50 == 1) engine.send("ucinewgame");
    const Cycle cycle = makeCycle(rng);
    engine.send(cycle.positionCommand);
    engine.send("isready");
    ++isreadys;
    std::string line;
    while ((line = engine.readLine(kPatience)) != "readyok") {
      if (line.rfind("info string", 0) != 0) fail("before readyok: " + line);
    }
    ++readyoks;
    bool infinite = false;
    switch (rng() % 5) {
      case 0:
        engine.send("go movetime " + std::to_string(5 + rng() % 25));
        break;
      case 1:
        engine.send("go depth " + std::to_string(1 + rng() % 3));
        break;
      case 2:
        engine.send("go wtime " + std::to_string(200 + rng() % 2000) + " btime " +
                    std::to_string(200 + rng() % 2000) + " winc 10 binc 10 movestogo " +
                    std::to_string(10 + rng() % 30));
        break;
      case 3:
        engine.send("go infinite");
        infinite = true;
        break;
      default:
        engine.send("go movetime 10 depth 4");
        break;
    }
    if (rng() % 4 == 0) {
      engine.send("isready");
      ++isreadys;
    }
    if (infinite) {
      usleep(static_cast<useconds_t>(1000 + rng() % 20000));
      engine.send("stop");
    }
    std::string bestmove;
    while (bestmove.empty()) {
      line = engine.readLine(kPatience);
      if (line == "readyok") {
        ++readyoks;
      } else if (line.rfind("bestmove ", 0) == 0) {
        bestmove = line.substr(9);
      } else if (line.rfind("info string book move", 0) == 0) {
        ++bookMoves;
      } else if (line.rfind("info ", 0) != 0) {
        fail("an unexpected line: " + line);
      }
    }
    Position pos = cycle.position;
    qv::MoveList legal;
    qv::generateMoves(pos, cycle.side, legal);
    if (legal.count == 0) {
      if (bestmove != "0000") fail("bestmove " + bestmove + " without a legal move");
      ++noMoves;
    } else if (!qv::findUciMove(legal, bestmove)) {
      fail("bestmove " + bestmove + " is not legal after: " + cycle.positionCommand);
    }
    if (c == 10) {
      hwmAt10 = engine.statusKb("VmHWM:");
      rssAt10 = engine.statusKb("VmRSS:");
    }
  }
  // Every isready answered, also the ones sent during a search.
  engine.send("isready");
  ++isreadys;
  while (engine.readLine(kPatience) != "readyok") {
  }
  ++readyoks;
  const long hwm = engine.statusKb("VmHWM:");
  const long rss = engine.statusKb("VmRSS:");
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  if (readyoks != isreadys) {
    fail(std::to_string(isreadys) + " isready, " + std::to_string(readyoks) + " readyok");
  }
  const int status = engine.quit();
  std::printf(
      "%d cycles in %.1f s: every bestmove legal (%d from the book, %d without a legal move), "
      "%d isready answered\n"
      "after 10 cycles: VmHWM %ld kB, VmRSS %ld kB\n"
      "after %d cycles: VmHWM %ld kB, VmRSS %ld kB (peak grew by %ld kB, bound %ld kB)\n",
      cycles, seconds, bookMoves, noMoves, readyoks, hwmAt10, rssAt10, cycles, hwm, rss,
      hwm - hwmAt10, maxGrowthKb);
  if (status != 0) fail("exit status " + std::to_string(status) + " after quit");
  if (cycles >= 10 && hwm - hwmAt10 > maxGrowthKb) fail("the peak resident memory grew");
  return 0;
}
