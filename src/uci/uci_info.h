// The info lines of a search: score, figures and the principal variation.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "board/board.h"

namespace qv::uci {

// "cp S", or for a root score beyond the mate threshold "mate M" (the
// engine mates) or "mate -M" (it is mated), M = floor(depth / 2 + 0.5) as
// in the MATE IN display.
std::string scoreText(int score, int depth);

// The moves of `line` that can be played one after the other from the
// position with `sideToMove` to move, up to the first that cannot (the walk's
// line holds stale moves past a mate).
std::vector<Move> playablePrefix(const Position& position, int sideToMove,
                                 std::span<const Move> line);

struct SearchFigures {
  int depth = 0;
  int score = 0;
  std::uint64_t nodes = 0;
  double seconds = 0.0;  // since the go
  std::vector<Move> pv;
};

// "info depth D score ... nodes N nps R time T pv M1 M2 ..." (time in
// milliseconds, nps 0 before any time has passed; no pv word for an empty
// line).
std::string infoLine(const SearchFigures& figures);

}  // namespace qv::uci
