// The go command: its parameters, and what they ask of the search.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "search/search_request.h"
#include "search/search_root.h"
#include "uci/uci_options.h"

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
  std::optional<long long> nodes;
  std::optional<long long> mate;
  std::vector<std::string> searchMoves;  // as sent, up to the next keyword
  bool infinite = false;
  bool ponder = false;
};

// Reads the words after "go". Words it does not know, and values that are not
// whole numbers, are left out, each with a message.
GoParameters readGoCommand(std::span<const std::string_view> words,
                           std::vector<std::string>& messages);

// What one go asks of the engine.
struct SearchPlan {
  SearchLimits limits;
  // go infinite: no bestmove before stop, even when the search ends first.
  bool infinite = false;
  // go ponder: no bestmove before ponderhit or stop; the time limits count
  // from the ponderhit.
  bool ponder = false;
  // Nothing to go by (no depth, time, nodes, mate or clock of the side to
  // move): the game's own hourly account gives the budget, as in a game.
  bool useTimeAccount = false;
  // The lines to show (MultiPV); 1 on a game clock, where the engine plays
  // as with one line.
  int lines = 1;
};

// The depth limit: `depth` when given (capped at the deepest iteration the
// search's tables hold, raised to 1, with a message either way); otherwise
// that cap for go infinite, go nodes and go ponder, the plies of a mate in N
// for go mate N, and the game's 10 for the rest. The time limits come from
// moveTimeLimits with the Move Overhead option; nodes and mate become the
// node and mate limits; searchmoves the root moves (a move that is not legal
// at `root` is left out with a message; with none left, every move is
// searched).
SearchPlan planSearch(const GoParameters& go, const SearchRoot& root, const UciOptions& options,
                      std::vector<std::string>& messages);

}  // namespace qv::uci
