// A best line as it can be played from its root: the walk's line holds stale
// moves past a mate, and a line that ends in checkmate shows the mate's
// length.
#pragma once

#include <span>
#include <vector>

#include "board/board.h"
#include "search/search_root.h"

namespace qv {

struct PlayableLine {
  // The moves of the line that can be played one after the other from the
  // root, up to the first that cannot.
  std::vector<Move> moves;
  // The number of those moves when they end in checkmate, else 0.
  int matePlies = 0;
};

// Plays `line` from `root` once, each move tried against the legal moves of
// its position.
PlayableLine playableLine(const SearchRoot& root, std::span<const Move> line);

}  // namespace qv
