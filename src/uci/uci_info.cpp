/*
 * Turns a search's figures into the text lines a UCI GUI reads. Each function only builds and
 * returns a string; sending it is left to the caller. The full line and the progress line share
 * the same two helpers, so their time and nps figures are worked out alike.
 */
#include "uci/uci_info.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "board/notation.h"
#include "eval/piece_values.h"

namespace qv::uci {

namespace {

long long millisecondsOf(double seconds) {
  return std::llround(std::max(seconds, 0.0) * 1000.0);
}

long long nodesPerSecond(std::uint64_t nodes, double seconds) {
  // The test keeps a zero time out of the division; 5000 nodes in 0.25 s give 20000.
  return seconds > 0.0 ? std::llround(static_cast<double>(nodes) / seconds) : 0;
}

}  // namespace

std::string scoreText(int score, int depth, int matePlies) {
  // Plies round up to moves: 5 plies give 3. Without a mating line, depth 7 gives floor(4.0) = 4
  // and depth 6 gives floor(3.5) = 3.
  const int moves =
      matePlies > 0 ? (matePlies + 1) / 2 : static_cast<int>(std::floor(depth / 2.0 + 0.5));
  std::ostringstream text;
  // Both comparisons are strict, so a score equal to the threshold is still sent as cp.
  if (score > kMateThreshold) {
    text << "mate " << moves;
  } else if (score < -kMateThreshold) {
    text << "mate -" << moves;
  } else {
    text << "cp " << score;
  }
  return text.str();
}

std::string infoLine(const SearchFigures& figures) {
  std::ostringstream text;
  text << "info depth " << figures.depth;
  if (figures.multiPv > 0) text << " multipv " << figures.multiPv;
  text << " score " << scoreText(figures.score, figures.depth, figures.matePlies);
  if (figures.upperBound) text << " upperbound";
  text << " nodes " << figures.nodes << " nps " << nodesPerSecond(figures.nodes, figures.seconds)
       << " time " << millisecondsOf(figures.seconds);
  if (!figures.pv.empty()) {
    text << " pv";
    for (const Move& move : figures.pv) text << ' ' << uciMoveText(move);
  }
  return text.str();
}

std::string currentMoveLine(int depth, const Move& move, int number) {
  return "info depth " + std::to_string(depth) + " currmove " + uciMoveText(move) +
         " currmovenumber " + std::to_string(number);
}

std::string progressLine(std::uint64_t nodes, double seconds) {
  return "info nodes " + std::to_string(nodes) + " nps " +
         std::to_string(nodesPerSecond(nodes, seconds)) + " time " +
         std::to_string(millisecondsOf(seconds));
}

}  // namespace qv::uci
