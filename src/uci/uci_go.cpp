/*
 * Reads the words of a go command and turns them into the plan of one search. readGoCommand only
 * records what was sent, skipping what it can't read with a message; planSearch then checks the
 * values against the root and the options. Its steps run in a fixed order, since later ones
 * overwrite the depth set by earlier ones and the last one depends on the limits already stored.
 */
#include "uci/uci_go.h"

#include <algorithm>

#include "board/notation.h"
#include "search/search_tables.h"
#include "uci/uci_time_budget.h"
#include "uci/uci_tokens.h"

namespace qv::uci {

namespace {

constexpr int kGameDepthLimit = 10;

// Has to hold each word readGoCommand handles: one left out here would be taken as a move when it
// follows searchmoves.
bool isGoKeyword(std::string_view word) {
  static constexpr std::string_view kKeywords[] = {"depth", "movetime", "wtime",       "btime",
                                                   "winc",  "binc",     "movestogo",   "nodes",
                                                   "mate",  "ponder",   "searchmoves", "infinite"};
  return std::find(std::begin(kKeywords), std::end(kKeywords), word) != std::end(kKeywords);
}

// The moves searchmoves names among `legal`, in the order sent, each once.
std::vector<Move> searchmovesOf(const std::vector<std::string>& texts, const MoveList& legal,
                                std::vector<std::string>& messages) {
  std::vector<Move> moves;
  for (const std::string& text : texts) {
    const auto record = findUciMove(legal, text);
    if (!record) {
      messages.push_back("go: searchmoves: '" + text + "' is not a legal move here; left out");
      continue;
    }
    // Compares the moves found rather than the texts, so a move sent twice is kept once, at its
    // first place.
    if (std::find(moves.begin(), moves.end(), record->move()) == moves.end()) {
      moves.push_back(record->move());
    }
  }
  if (moves.empty() && !texts.empty()) {
    messages.push_back("go: searchmoves names no legal move; every move is searched");
  }
  return moves;
}

}  // namespace

GoParameters readGoCommand(std::span<const std::string_view> words,
                           std::vector<std::string>& messages) {
  GoParameters go;
  // Ties each keyword that takes a number to its field; when a keyword comes twice, the later
  // value wins.
  const std::pair<std::string_view, std::optional<long long>*> numbered[] = {
      {"depth", &go.depth},         {"movetime", &go.moveTime},   {"wtime", &go.whiteTime},
      {"btime", &go.blackTime},     {"winc", &go.whiteIncrement}, {"binc", &go.blackIncrement},
      {"movestogo", &go.movesToGo}, {"nodes", &go.nodes},         {"mate", &go.mate},
  };
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string_view word = words[i];
    const auto slot = std::find_if(std::begin(numbered), std::end(numbered),
                                   [&](const auto& entry) { return entry.first == word; });
    if (slot != std::end(numbered)) {
      const auto value =
          i + 1 < words.size() ? parseWholeNumber(words[i + 1]) : std::optional<long long>();
      // Only the keyword is skipped, so the next word is still read on its own: "depth infinite"
      // reports depth and then sets infinite.
      if (!value) {
        messages.push_back("go: " + std::string(word) + " needs a whole number; ignored");
        continue;
      }
      *slot->second = *value;
      // Steps over the number, which would otherwise be reported as an unknown word.
      ++i;
    } else if (word == "infinite") {
      go.infinite = true;
    } else if (word == "ponder") {
      go.ponder = true;
    } else if (word == "searchmoves") {
      // The moves that follow it, up to the next keyword.
      while (i + 1 < words.size() && !isGoKeyword(words[i + 1])) {
        // Leaves i on the last move taken, so the outer loop goes on with the keyword after it.
        go.searchMoves.emplace_back(words[++i]);
      }
    } else {
      messages.push_back("go: unknown word '" + std::string(word) + "' ignored");
    }
  }
  return go;
}

SearchPlan planSearch(const GoParameters& go, const SearchRoot& root, const UciOptions& options,
                      std::vector<std::string>& messages) {
  SearchPlan plan;
  plan.infinite = go.infinite;
  plan.ponder = go.ponder && !go.infinite;
  const bool nodes = go.nodes && *go.nodes >= 1;
  // The depth before mate and depth have their say: 20 for infinite or a valid node limit,
  // otherwise 10.
  plan.limits.maxDepth = go.infinite || nodes ? kMaxSearchDepth : kGameDepthLimit;
  if (go.mate) {
    if (*go.mate >= 1) {
      // Clamped before it is doubled, so that no count overflows.
      const int mate = static_cast<int>(std::min<long long>(*go.mate, kMaxSearchDepth));
      // A mate of 15 keeps mateLimit at 15, while its depth, 29, is cut to 20.
      plan.limits.mateLimit = mate;
      // A mate in N is found by depth 2N - 1.
      if (!go.infinite) plan.limits.maxDepth = std::min(2 * mate - 1, kMaxSearchDepth);
    } else {
      messages.push_back("go: mate needs a number of moves from 1; ignored");
    }
  }
  if (go.nodes) {
    if (*go.nodes >= 1) {
      plan.limits.nodeLimit = static_cast<std::uint64_t>(*go.nodes);
    } else {
      messages.push_back("go: nodes needs a number from 1; ignored");
    }
  }
  // Comes after mate so that an explicit depth wins: "mate 3 depth 12" searches to 12 instead of
  // 5, with mateLimit still 3. A depth of 0 becomes 1 and 50 becomes 20, each with a message.
  if (go.depth) {
    const long long depth = std::clamp<long long>(*go.depth, 1, kMaxSearchDepth);
    if (depth != *go.depth) {
      messages.push_back("depth " + std::to_string(*go.depth) + " is out of range; searching to " +
                         std::to_string(depth) + " (the search holds 1 to " +
                         std::to_string(kMaxSearchDepth) + ")");
    }
    plan.limits.maxDepth = static_cast<int>(depth);
  }
  plan.limits.rootMoves = searchmovesOf(go.searchMoves, root.legal, messages);
  const int side = root.sideToMove;
  // Only the clock of the side to move counts; when it was sent, one line is searched whatever
  // multiPv asks.
  const bool onClock = (side == kWhite ? go.whiteTime : go.blackTime).has_value();
  plan.lines = onClock ? 1 : options.multiPv;
  // Both time limits stay 0 here, but depth, node and mate limits set above still hold.
  if (go.infinite) return plan;  // until stop, whatever the clock says
  const MoveTimeLimits time =
      moveTimeLimits(go, side, static_cast<double>(options.moveOverhead) / 1000.0);
  plan.limits.timeBudget = time.timeBudget;
  plan.limits.hardTimeLimit = time.hardTimeLimit;
  // The hourly account is used only when the command set no limit of its own; the tests read the
  // stored limits, so an ignored "nodes 0" or "mate 0" does not count as one.
  plan.useTimeAccount =
      !go.depth && !time.limited() && plan.limits.nodeLimit == 0 && plan.limits.mateLimit == 0;
  return plan;
}

}  // namespace qv::uci
