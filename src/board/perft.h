// Perft: the number of leaf positions after every legal move sequence of a
// given length, the standard check of a move generator.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "board/board.h"

namespace qv {

// Leaves below `pos` with `side` to move, `depth` half-moves deep (1 for
// depth 0).
std::uint64_t perft(const Position& pos, int side, int depth);

struct PerftDivideEntry {
  Move move;
  std::uint64_t nodes = 0;
};

// The count below each legal move of the side to move, in generation order.
std::vector<PerftDivideEntry> perftDivide(const Position& pos, int side, int depth);
// The same, handing each move's count to `each` as soon as it is known.
void perftDivide(const Position& pos, int side, int depth,
                 const std::function<void(const PerftDivideEntry&)>& each);

}  // namespace qv
