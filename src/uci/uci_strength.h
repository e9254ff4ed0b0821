// A playing strength below the engine's full one (UCI_LimitStrength with
// UCI_Elo): a rating maps to a search depth and a margin within which root
// moves count as near-equal, and one of those is chosen at random, the better
// ones more often.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "board/board.h"
#include "platform/random_source.h"
#include "search/engine.h"
#include "search/search_host.h"
#include "search/search_request.h"
#include "search/search_root.h"

namespace qv::uci {

// The range of UCI_Elo. The top is the full engine's own rating, measured in
// fast games (10 s + 0.1 s) on the same scale as the levels below it.
inline constexpr int kLeastElo = 800;
inline constexpr int kFullStrengthElo = 1625;

struct StrengthLevel {
  // Plies searched for every root move: each move's reply is searched to
  // depth - 1, so every root move gets an exact score.
  int depth = 2;
  // Root moves within this many centipawns of the best one may be played.
  int margin = 0;
  // The share of moves, in percent, where the best one is played outright
  // (the margin is then left aside).
  int bestShare = 0;
};

// The level of `elo` (clamped to kLeastElo .. kFullStrengthElo). Ratings
// between two measured anchors interpolate the margin and the best move's
// share; the depth is the band's.
StrengthLevel strengthLevel(int elo);

// The root move to play among `scores` (the engine's point of view), with
// `random` uniform in [0, 1): below bestShare / 100 the best one; otherwise
// the ones within `margin` of the best are candidates, weighted by margin + 1
// less their distance from the best, and the rest of `random`'s range picks
// one by those weights. The best one (the first among equals) also when the
// margin is 0 or the best score is a mate.
std::size_t chooseNearEqual(std::span<const int> scores, int margin, int bestShare, double random);

struct StrengthAnswer {
  std::optional<Move> move;
  int score = 0;           // the chosen move's
  std::vector<Move> line;  // the chosen move and the reply line searched after it
  std::uint64_t nodeCount = 0;
  // Moves of `repeating` that were left out though they could have been
  // chosen.
  std::vector<Move> leftOut;
};

// Plays `level` at `root` (at least one legal move): every root move that a
// search given limits.rootMoves takes (keepRootMoves: in the list's order) is
// searched to level.depth - 1 after it with `engine`, under the time limits
// of `limits` counted from `startTime` and its node limit shared by all; then
// one is chosen by chooseNearEqual with the next value of `random`. A stop
// (the host's abort) leaves the moves not yet searched out. A mate seen for
// the side to move is played as the engine's own search at the level's depth
// finds it, so that the mate comes. The moves of `repeating` (each a draw by
// repetition) are left out while the best score is above
// kAvoidRepetitionAbove and another move beats the draw.
StrengthAnswer searchAtStrength(Engine& engine, const SearchRoot& root, const StrengthLevel& level,
                                const SearchLimits& limits, double startTime, SearchHost& host,
                                RandomSource& random, std::span<const Move> repeating = {});

}  // namespace qv::uci
