#include "uci/uci_info.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "board/attacks.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/notation.h"
#include "eval/piece_values.h"

namespace qv::uci {

namespace {

long long millisecondsOf(double seconds) {
  return std::llround(std::max(seconds, 0.0) * 1000.0);
}

long long nodesPerSecond(std::uint64_t nodes, double seconds) {
  return seconds > 0.0 ? std::llround(static_cast<double>(nodes) / seconds) : 0;
}

}  // namespace

std::string scoreText(int score, int depth, int matePlies) {
  const int moves =
      matePlies > 0 ? (matePlies + 1) / 2 : static_cast<int>(std::floor(depth / 2.0 + 0.5));
  std::ostringstream text;
  if (score > kMateThreshold) {
    text << "mate " << moves;
  } else if (score < -kMateThreshold) {
    text << "mate -" << moves;
  } else {
    text << "cp " << score;
  }
  return text.str();
}

std::vector<Move> playablePrefix(const Position& position, int sideToMove,
                                 std::span<const Move> line) {
  std::vector<Move> playable;
  Position pos = position;
  int side = sideToMove;
  MoveList legal;
  for (const Move& move : line) {
    generateMoves(pos, side, legal);
    bool found = false;
    for (int i = 1; i <= legal.count && !found; ++i) found = legal[i].move() == move;
    if (!found) break;
    makeMove(pos, move);
    playable.push_back(move);
    side = otherSide(side);
  }
  return playable;
}

int pliesToMate(const Position& position, int sideToMove, std::span<const Move> line) {
  if (line.empty()) return 0;
  Position pos = position;
  for (const Move& move : line) makeMove(pos, move);
  const int side = line.size() % 2 == 0 ? sideToMove : otherSide(sideToMove);
  MoveList legal;
  generateMoves(pos, side, legal);
  return legal.count == 0 && isKingAttacked(pos, side) ? static_cast<int>(line.size()) : 0;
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
