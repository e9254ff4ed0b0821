// A match's figures: the score and the rating difference it means, each
// player's use of its clock, and one game's outcome as a line of the
// results file, which a match resumed later reads back.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "match/game.h"
#include "match/time_control.h"

namespace qv::bench {

// The rating difference of a score fraction, 400·log10(p/(1-p)); minus or
// plus infinity for 0 and 1.
double eloOf(double fraction);

// The rating difference that game results (1, 0.5 or 0 each) mean, and its
// 95% interval from their standard error.
struct EloEstimate {
  double elo = 0;
  double low = 0;
  double high = 0;
};
EloEstimate eloEstimate(const std::vector<double>& results);

// "+29", "-120", "+inf".
std::string eloText(double elo);

// How one player used its clock in one game.
struct GameTimeUse {
  int moves = 0;            // moves it made on the clock
  double largestShare = 0;  // the most of its time left that one move used
  double lowest = -1;       // its lowest clock after a move before move 60 (-1: none)
  bool belowTenth = false;  // that clock fell below a tenth of the base
  double firstMoves = -1;   // seconds its first 15 moves took (-1: fewer moves)
  bool lostOnTime = false;

  bool operator==(const GameTimeUse&) const = default;
};
GameTimeUse timeUseOf(const std::vector<TimedMove>& moves, const TimeControl& tc, bool lostOnTime);

// One game of a match: its number, the colours, the result and the time use
// of the first player (the one the score is for) and the second.
struct GameOutcome {
  int game = 0;
  bool firstIsWhite = true;
  std::string result;  // "1-0", "0-1", "1/2-1/2"
  std::string reason;
  int plies = 0;
  GameTimeUse time[2];  // the first player's, the second's

  double firstPoints() const;
  bool operator==(const GameOutcome&) const = default;
};
GameOutcome outcomeOf(int game, bool firstIsWhite, const GameRecord& record, const TimeControl& tc);

// The outcome as one line of the results file, and read back.
std::string outcomeLine(const GameOutcome& outcome);
std::optional<GameOutcome> parseOutcomeLine(const std::string& line);

// The summary of a match's games: the first player's score, its rating
// difference, and on a clock each player's time use. `names` are the first
// player's and the second's.
std::string matchSummary(const std::vector<GameOutcome>& outcomes, const std::string names[2],
                         const TimeControl& tc);

// One game's time use, one player a line ("  NAME: 43 moves, ...").
std::string gameTimeText(const GameOutcome& outcome, const std::string names[2]);

}  // namespace qv::bench
