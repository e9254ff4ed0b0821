#include "uci/uci_info.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "board/make_move.h"
#include "board/movegen.h"
#include "board/notation.h"
#include "eval/piece_values.h"

namespace qv::uci {

std::string scoreText(int score, int depth) {
  const int moves = static_cast<int>(std::floor(depth / 2.0 + 0.5));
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

std::string infoLine(const SearchFigures& figures) {
  const long long milliseconds = std::llround(std::max(figures.seconds, 0.0) * 1000.0);
  const long long nps = figures.seconds > 0.0
                            ? std::llround(static_cast<double>(figures.nodes) / figures.seconds)
                            : 0;
  std::ostringstream text;
  text << "info depth " << figures.depth << " score " << scoreText(figures.score, figures.depth)
       << " nodes " << figures.nodes << " nps " << nps << " time " << milliseconds;
  if (!figures.pv.empty()) {
    text << " pv";
    for (const Move& move : figures.pv) text << ' ' << uciMoveText(move);
  }
  return text.str();
}

}  // namespace qv::uci
