// The info lines of a search: score, figures, the principal variation, and
// the progress lines while it thinks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "board/board.h"

namespace qv::uci {

// "cp S", or for a root score beyond the mate threshold "mate M" (the
// engine mates) or "mate -M" (it is mated). With `matePlies` (the plies of a
// best line that ends in checkmate) M counts the moves of that line,
// (matePlies + 1) / 2; without one (0) M = floor(depth / 2 + 0.5) as in the
// MATE IN display.
std::string scoreText(int score, int depth, int matePlies = 0);

struct SearchFigures {
  int depth = 0;
  int score = 0;
  std::uint64_t nodes = 0;
  double seconds = 0.0;     // since the go
  std::vector<Move> pv;     // playable from the root (playableLine)
  int matePlies = 0;        // the plies of pv when it ends in checkmate, else 0
  int multiPv = 0;          // the line's rank with MultiPV above 1; 0 = no multipv word
  bool upperBound = false;  // the score is only an upper bound of pv's first move
};

// "info depth D [multipv K] score ... [upperbound] nodes N nps R time T pv M1
// M2 ..." (time in milliseconds, nps 0 before any time has passed; no pv word
// for an empty line).
std::string infoLine(const SearchFigures& figures);

// "info depth D currmove M currmovenumber K": root move K starts.
std::string currentMoveLine(int depth, const Move& move, int number);

// "info nodes N nps R time T": the figures while a long iteration runs.
std::string progressLine(std::uint64_t nodes, double seconds);

}  // namespace qv::uci
