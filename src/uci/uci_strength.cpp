#include "uci/uci_strength.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "eval/piece_values.h"
#include "uci/uci_repetition.h"

namespace qv::uci {

namespace {

// One band of ratings played at one depth, the margin going from
// `lowMargin` at `lowElo` to `highMargin` at `highElo`, and the best move's
// share from `lowShare` to `highShare` percent.
struct StrengthBand {
  int lowElo;
  int highElo;
  int depth;
  int lowMargin;
  int highMargin;
  int lowShare = 0;
  int highShare = 0;
};

// The value at `into` of `span` on the way from `low` to `high`, rounded to
// the nearest (halves away from `low`), so that a band's ends are its own
// values whichever way it goes.
int interpolate(int low, int high, int into, int span) {
  const int step = std::abs(high - low) * into * 2;
  const int rounded = (step + span) / (2 * span);
  return high < low ? low - rounded : low + rounded;
}

// Measured in matches of fast games; see the README's table.
constexpr std::array kBands = {
    // At depth 2 margins from 16 to 86 all measured about 880, 12 about
    // 1035, 9 about 1100 and no margin about 1240; one of 200 lost every game to
    // the weakest anchor, so 86 is the widest kept.
    StrengthBand{800, 1000, 2, 86, 12},
    StrengthBand{1000, 1150, 2, 12, 9},
    StrengthBand{1150, 1250, 3, 20, 8},
    // Any margin at depth 3 costs about 200 points; the best move's share
    // covers the way up to no margin.
    StrengthBand{1250, 1300, 3, 8, 8, 0, 10},
    StrengthBand{1300, 1350, 3, 8, 8, 10, 50},
    StrengthBand{1350, 1450, 3, 8, 8, 50, 100},
    StrengthBand{1450, kFullStrengthElo, 4, 0, 0},
};

class SilentObserver : public SearchObserver {};

// While the best of `scores` is above kAvoidRepetitionAbove and a move not
// in `repeating` scores above a draw, the moves in `repeating` are taken out
// of `scores` and `lines` (whose first moves they are); those that were
// within `margin` of the best go to `leftOut`.
void leaveOutRepetitions(std::span<const Move> repeating, int margin, std::vector<int>& scores,
                         std::vector<std::vector<Move>>& lines, std::vector<Move>& leftOut) {
  const auto repeats = [&](std::size_t i) {
    return std::find(repeating.begin(), repeating.end(), lines[i].front()) != repeating.end();
  };
  if (repeating.empty() || scores.empty()) return;
  const int best = *std::max_element(scores.begin(), scores.end());
  bool otherWins = false;
  for (std::size_t i = 0; i < scores.size(); ++i) otherWins |= !repeats(i) && scores[i] > 0;
  if (best <= kAvoidRepetitionAbove || !otherWins) return;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < scores.size(); ++i) {
    if (repeats(i)) {
      if (scores[i] >= best - std::max(margin, 0)) leftOut.push_back(lines[i].front());
      continue;
    }
    if (kept != i) {
      scores[kept] = scores[i];
      lines[kept] = std::move(lines[i]);
    }
    ++kept;
  }
  scores.resize(kept);
  lines.resize(kept);
}

}  // namespace

StrengthLevel strengthLevel(int elo) {
  elo = std::clamp(elo, kLeastElo, kFullStrengthElo);
  for (const StrengthBand& band : kBands) {
    if (elo > band.highElo) continue;
    const int span = band.highElo - band.lowElo;
    const int into = elo - band.lowElo;
    return StrengthLevel{band.depth, interpolate(band.lowMargin, band.highMargin, into, span),
                         interpolate(band.lowShare, band.highShare, into, span)};
  }
  return StrengthLevel{kBands.back().depth, kBands.back().highMargin, kBands.back().highShare};
}

std::size_t chooseNearEqual(std::span<const int> scores, int margin, int bestShare, double random) {
  const auto bestAt = std::max_element(scores.begin(), scores.end());
  const std::size_t best = static_cast<std::size_t>(bestAt - scores.begin());
  if (margin <= 0 || *bestAt > kMateThreshold) return best;
  const double share = std::clamp(bestShare, 0, 100) / 100.0;
  if (random < share || share >= 1.0) return best;
  random = (random - share) / (1.0 - share);
  std::vector<int> weights(scores.size(), 0);
  int total = 0;
  for (std::size_t i = 0; i < scores.size(); ++i) {
    const int below = *bestAt - scores[i];
    if (below <= margin) weights[i] = margin + 1 - below;
    total += weights[i];
  }
  const double drawn = std::clamp(random, 0.0, 1.0) * total;
  double sum = 0.0;
  for (std::size_t i = 0; i < scores.size(); ++i) {
    sum += weights[i];
    if (weights[i] > 0 && drawn < sum) return i;
  }
  return best;  // random was 1 (or rounding left it at the end)
}

StrengthAnswer searchAtStrength(Engine& engine, const SearchRoot& root, const StrengthLevel& level,
                                const SearchLimits& limits, double startTime, SearchHost& host,
                                RandomSource& random, std::span<const Move> repeating) {
  SilentObserver silent;
  StrengthAnswer answer;
  // The root moves in the list's order.
  MoveList candidates = root.legal;
  keepRootMoves(limits.rootMoves, candidates);
  std::vector<int> scores;
  std::vector<std::vector<Move>> lines;
  for (int i = 1; i <= candidates.count; ++i) {
    const Move move = candidates[i].move();
    // A stop ends the searches; the moves searched so far are chosen from.
    if (!scores.empty() && host.abortRequested()) break;
    const SearchRoot after = root.after(move);
    SearchRequest request = searchRequestFor(after, level.depth - 1);
    request.limits.maxDepth = std::max(1, level.depth - 1);
    request.limits.timeBudget = limits.timeBudget;
    request.limits.hardTimeLimit = limits.hardTimeLimit;
    if (limits.nodeLimit != 0) {  // shared by all the replies
      request.limits.nodeLimit =
          limits.nodeLimit > answer.nodeCount ? limits.nodeLimit - answer.nodeCount : 1;
    }
    request.searchStartTime = startTime;
    const SearchResult reply = engine.think(request, host, silent);
    answer.nodeCount += reply.nodeCount;
    std::vector<Move> line{move};
    if (reply.move) {
      scores.push_back(-reply.score);
      line.push_back(*reply.move);
    } else {  // the move mates or stalemates
      scores.push_back(after.inCheck ? kMateScore : 0);
    }
    lines.push_back(std::move(line));
  }
  leaveOutRepetitions(repeating, level.margin, scores, lines, answer.leftOut);
  const std::size_t bestIndex =
      static_cast<std::size_t>(std::max_element(scores.begin(), scores.end()) - scores.begin());
  if (scores[bestIndex] > kMateThreshold) {
    // Several moves may lead to a mate that stays as far off after each; the
    // engine's own search stops at the shortest one it sees.
    for (std::size_t i = 0; i < scores.size(); ++i) {
      if (scores[i] == kMateScore && lines[i].size() == 1) {  // mates at once
        answer.move = lines[i].front();
        answer.score = kMateScore;
        answer.line = lines[i];
        return answer;
      }
    }
    SearchRequest request = searchRequestFor(root, level.depth);
    request.limits = limits;
    request.limits.maxDepth = level.depth;
    if (!answer.leftOut.empty()) {
      request.limits.rootMoves.clear();
      for (const auto& line : lines) request.limits.rootMoves.push_back(line.front());
    }
    request.searchStartTime = startTime;
    const SearchResult result = engine.think(request, host, silent);
    answer.nodeCount += result.nodeCount;
    if (result.move) {
      answer.move = result.move;
      answer.score = result.score;
      answer.line = {*result.move};
      return answer;
    }
  }
  const std::size_t chosen = chooseNearEqual(scores, level.margin, level.bestShare, random.next());
  answer.move = lines[chosen].front();
  answer.score = scores[chosen];
  answer.line = lines[chosen];
  return answer;
}

}  // namespace qv::uci
