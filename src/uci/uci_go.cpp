#include "uci/uci_go.h"

#include <algorithm>

#include "search/search_tables.h"
#include "uci/uci_time_budget.h"
#include "uci/uci_tokens.h"

namespace qv::uci {

namespace {

constexpr int kGameDepthLimit = 10;

bool isGoKeyword(std::string_view word) {
  static constexpr std::string_view kKeywords[] = {"depth",  "movetime", "wtime",       "btime",
                                                   "winc",   "binc",     "movestogo",   "infinite",
                                                   "ponder", "nodes",    "searchmoves", "mate"};
  return std::find(std::begin(kKeywords), std::end(kKeywords), word) != std::end(kKeywords);
}

}  // namespace

GoParameters readGoCommand(std::span<const std::string_view> words,
                           std::vector<std::string>& messages) {
  GoParameters go;
  const std::pair<std::string_view, std::optional<long long>*> numbered[] = {
      {"depth", &go.depth},         {"movetime", &go.moveTime},   {"wtime", &go.whiteTime},
      {"btime", &go.blackTime},     {"winc", &go.whiteIncrement}, {"binc", &go.blackIncrement},
      {"movestogo", &go.movesToGo},
  };
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string_view word = words[i];
    const auto slot = std::find_if(std::begin(numbered), std::end(numbered),
                                   [&](const auto& entry) { return entry.first == word; });
    if (slot != std::end(numbered)) {
      const auto value =
          i + 1 < words.size() ? parseWholeNumber(words[i + 1]) : std::optional<long long>();
      if (!value) {
        messages.push_back("go: " + std::string(word) + " needs a whole number; ignored");
        continue;
      }
      *slot->second = *value;
      ++i;
    } else if (word == "infinite") {
      go.infinite = true;
    } else if (word == "searchmoves") {
      // The moves that follow it, up to the next keyword.
      while (i + 1 < words.size() && !isGoKeyword(words[i + 1])) ++i;
      messages.push_back("go: searchmoves is not supported; all moves are searched");
    } else if (word == "ponder" || word == "nodes" || word == "mate") {
      if (word != "ponder" && i + 1 < words.size() && parseWholeNumber(words[i + 1])) ++i;
      messages.push_back("go: " + std::string(word) + " is not supported; ignored");
    } else {
      messages.push_back("go: unknown word '" + std::string(word) + "' ignored");
    }
  }
  return go;
}

SearchPlan planSearch(const GoParameters& go, int sideToMove, std::vector<std::string>& messages) {
  SearchPlan plan;
  plan.infinite = go.infinite;
  plan.limits.maxDepth = go.infinite ? kMaxSearchDepth : kGameDepthLimit;
  if (go.depth) {
    const long long depth = std::clamp<long long>(*go.depth, 1, kMaxSearchDepth);
    if (depth != *go.depth) {
      messages.push_back("depth " + std::to_string(*go.depth) + " is out of range; searching to " +
                         std::to_string(depth) + " (the search holds 1 to " +
                         std::to_string(kMaxSearchDepth) + ")");
    }
    plan.limits.maxDepth = static_cast<int>(depth);
  }
  if (go.infinite) return plan;  // until stop, whatever the clock says
  const MoveTimeLimits time = moveTimeLimits(go, sideToMove);
  plan.limits.timeBudget = time.timeBudget;
  plan.limits.hardTimeLimit = time.hardTimeLimit;
  plan.useTimeAccount = !go.depth && !time.limited();
  return plan;
}

}  // namespace qv::uci
