// The go command: its parameters, and what they ask of the search.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "search/search_request.h"

namespace qv::uci {

// Times in milliseconds, as the GUI sends them.
struct GoParameters {
  std::optional<long long> depth;
  std::optional<long long> moveTime;
  std::optional<long long> whiteTime;
  std::optional<long long> blackTime;
  std::optional<long long> whiteIncrement;
  std::optional<long long> blackIncrement;
  std::optional<long long> movesToGo;
  bool infinite = false;
};

// Reads the words after "go". Words it does not use (ponder, nodes, mate,
// searchmoves and its moves, anything unknown) and values that are not whole
// numbers are left out, each with a message.
GoParameters readGoCommand(std::span<const std::string_view> words,
                           std::vector<std::string>& messages);

// What one go asks of the engine.
struct SearchPlan {
  SearchLimits limits;
  // go infinite: no bestmove before stop, even when the search ends first.
  bool infinite = false;
  // Nothing to go by (no depth, time or clock of the side to move): the
  // game's own hourly account gives the budget, as in a game.
  bool useTimeAccount = false;
};

// The depth limit: `depth` when given (capped at the deepest iteration the
// search's tables hold, raised to 1, with a message either way), otherwise
// that cap for go infinite and the game's 10 for the rest. The time limits
// come from moveTimeLimits.
SearchPlan planSearch(const GoParameters& go, int sideToMove, std::vector<std::string>& messages);

}  // namespace qv::uci
