// The player's status beside the page: which colour the player has, whose
// move it is, what the engine is doing, how the game ended, and the moves so
// far. The game works it out; the window shows it in its title and the web
// page in its status line (as one JSON object).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qv {

struct PlayerStatus {
  enum class Colour { White, Black, None };
  enum class Phase {
    YourMove,   // the move field waits
    Thinking,   // the engine searches
    Book,       // the engine looks in its book
    Over,       // checkmate or stalemate
    Prompt,     // another field or key waits (TIME, promotion, PRESS ANY KEY)
    Benchmark,  // TEST runs
  };
  struct LastMove {
    std::string from;  // "e2"
    std::string to;    // "e4"
    std::string san;   // "e4"

    bool operator==(const LastMove&) const = default;
  };

  // None while the engine plays both colours.
  Colour you = Colour::White;
  Colour toMove = Colour::White;
  Phase phase = Phase::YourMove;
  // While the engine thinks: the depth, and the root move it is on (in
  // standard algebraic notation).
  int depth = 0;
  std::string searching;
  // "*", "1-0", "0-1" or "1/2-1/2", and the same in words ("White wins by
  // checkmate", "Stalemate"; empty while the game goes on).
  std::string result = "*";
  std::string resultText;
  // Said once, when the player's colour has just changed ("You now play
  // Black"); empty otherwise.
  std::string notice;
  std::optional<LastMove> lastMove;
  // The game's moves from its start position, in standard algebraic notation.
  std::vector<std::string> moves;
  // The position the game began from, when it is not the standard start.
  std::string startFen;

  bool operator==(const PlayerStatus&) const = default;
};

// The status as one JSON object: {"you": "white", "toMove": "white", "phase":
// "your-move", ...}; depth and searching only while the engine thinks, and
// startFen only when the game began from a position of its own.
std::string statusJson(const PlayerStatus& status);

// The window's title: "Quorvantel — you play White — your move", "... —
// thinking", "... — Black wins by checkmate", "... — stalemate".
std::string windowTitle(const PlayerStatus& status);

// Holds the status a back end is to show until it shows it. A notice is
// kept until it has been shown once, even when a later status without one
// replaces the status it came with before the back end took it.
class StatusMailbox {
 public:
  void post(PlayerStatus status);
  // The status posted since the last take, if any.
  std::optional<PlayerStatus> take();

 private:
  std::optional<PlayerStatus> pending_;
};

}  // namespace qv
