// One game of a match, refereed: the opening's moves, then each side's moves
// on its clock until the board, the clock or a player ends the game.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/pgn_game.h"
#include "match/openings.h"
#include "match/players.h"
#include "match/time_control.h"

namespace qv::bench {

struct GameRules {
  TimeControl tc;
  double grace = 0;    // seconds a move may run past its clock without losing
  int maxPlies = 400;  // a draw once this many plies stand (the opening's included)
};

// One move the game's players made (the opening's are not among them).
struct TimedMove {
  int ply = 0;            // 0 for the first move of the game
  double leftBefore = 0;  // the mover's clock when asked
  double used = 0;        // seconds until its answer
  double leftAfter = 0;   // its clock after the move, increment added
};

struct GameRecord {
  std::string startFen;
  std::vector<std::string> moves;  // every move, the opening's first
  std::vector<Move> played;        // the same moves on the board
  int openingPlies = 0;
  std::vector<TimedMove> times[2];  // kWhite's and kBlack's moves
  std::string result;               // "1-0", "0-1" or "1/2-1/2"
  std::string reason;               // "checkmate", "black lost on time", ...
  int loserOnTime = -1;             // kWhite or kBlack when a flag fell, else -1
};

// Seconds since some fixed moment; the referee's clock.
using TimeSource = std::function<double()>;
TimeSource steadyTime();

// Plays a game between two set-up players. Checkmate, stalemate, threefold
// repetition, the 50-move rule, bare kings (or a king and one minor piece)
// and the ply cap end it; an illegal move, a resignation, no move within
// the clock (with the grace and a second more; five times the move time and
// five seconds with a fixed time per move) or a move after the flag loses it.
GameRecord playGame(Player& white, Player& black, const Opening& opening, const GameRules& rules,
                    const TimeSource& now);

// The game as PGN writes it: Event, Date, Round (the game's number),
// White and Black (the engines' names), the result, the time control and
// the reason the game ended (Termination).
PgnGame pgnGame(const GameRecord& record, int game, const std::string& white,
                const std::string& black, const TimeControl& tc, const std::string& date);

// Today's date as PGN writes it, "2027.01.02".
std::string pgnDate();

}  // namespace qv::bench
