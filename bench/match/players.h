// The two sides of a match game: engines spoken to in the UCI protocol or in
// xboard's (for engines that speak only that), each started as its own
// process for each game.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "match/time_control.h"

namespace qv::bench {

// How a player is started and set up.
struct PlayerSpec {
  enum class Protocol { Uci, Xboard };
  Protocol protocol = Protocol::Uci;
  std::string command;                                       // the engine's program
  std::vector<std::string> args;                             // its command-line arguments
  std::vector<std::pair<std::string, std::string>> options;  // name, value
  std::string name;  // the name shown; empty for the engine's own
};

// A move asked for: the game so far and the clocks.
struct MoveRequest {
  std::string startFen;                   // the game's start
  const std::vector<std::string>* moves;  // every move since, engine-protocol form
  TimeControl tc;
  double whiteLeft = 0;  // seconds on each clock
  double blackLeft = 0;
  int movesToGo = 0;  // moves left in the mover's period, 0 when none
  bool whiteToMove = true;
  double wait = 0;  // seconds to wait for the answer
};

// A move in the engine-protocol form, or none and why ("resigned", "no move
// in time", "ended"); `late` when the wait ran out.
struct MoveAnswer {
  std::string move;
  std::string failure;
  bool late = false;
};

class Player {
 public:
  virtual ~Player() = default;
  virtual std::string name() const = 0;
  // Sets up a new game from `startFen`; false (with `why`) when the engine
  // cannot play it.
  virtual bool newGame(const std::string& startFen, const TimeControl& tc, std::string& why) = 0;
  virtual MoveAnswer move(const MoveRequest& request) = 0;
};

// Starts the engine and speaks its protocol's greeting; throws
// std::runtime_error when it does not answer.
std::unique_ptr<Player> startPlayer(const PlayerSpec& spec);

// The name a spec shows before its engine has said its own: --name, else
// the program's file name.
std::string shownName(const PlayerSpec& spec);

}  // namespace qv::bench
