// The TEST command's benchmark: the engine plays one move in a fixed
// middle-game position, and its speed is shown against a reference of 3086
// evaluations a second.
#pragma once

#include <cstdint>
#include <string_view>

#include "page/text_screen.h"

namespace qv {

// The position's squares (a8..h1): white Ka1 Rb1 Qf2 Ne2, pawns a2 c2 b3 d3
// f3 g4 h4; black Kb8 Qa3 Rc6 Bg8, pawns a7 b7 g7 h7 e5 d4 c3.
inline constexpr std::string_view kBenchmarkPositionKey =
    ".k....b."
    "pp....pp"
    "..r....."
    "....p..."
    "...p..PP"
    "qPpP.P.."
    "P.P.NQ.."
    "KR......";

inline constexpr double kReferenceSpeed = 3086.0;

struct BenchmarkFigures {
  double seconds = 0;           // the engine's turn, on a monotonic clock
  double nodesPerSecond = 0;    // rounded down; 0 when no time was measured
  double benchmarkRating = 0;   // percent of the reference speed, rounded down
  std::uint64_t nodeCount = 0;  // evaluations
};

BenchmarkFigures benchmarkFigures(std::uint64_t nodeCount, double seconds);

// The figures in the panel: " TIME = " (light cyan, row 7), "NPS=" (light
// red, row 9), "BENCH MARK=" and "%" (light magenta, row 11), "NODES=" (light
// blue, row 13), then "PRESS ANY KEY" in light green on row 18.
void showBenchmarkFigures(TextScreen& screen, const BenchmarkFigures& figures);

}  // namespace qv
