#include "board/perft.h"

#include "board/make_move.h"
#include "board/movegen.h"

namespace qv {
namespace {

std::uint64_t perftBelow(const Position& pos, int side, int depth) {
  Position work = pos;
  MoveList moves;
  generateMoves(work, side, moves);
  if (depth == 1) return static_cast<std::uint64_t>(moves.count);
  std::uint64_t total = 0;
  for (int i = 1; i <= moves.count; ++i) {
    Position child = pos;
    makeMove(child, moves[i].move());
    total += perftBelow(child, otherSide(side), depth - 1);
  }
  return total;
}

}  // namespace

std::uint64_t perft(const Position& pos, int side, int depth) {
  if (depth <= 0) return 1;
  return perftBelow(pos, side, depth);
}

std::vector<PerftDivideEntry> perftDivide(const Position& pos, int side, int depth) {
  std::vector<PerftDivideEntry> result;
  if (depth <= 0) return result;
  Position work = pos;
  MoveList moves;
  generateMoves(work, side, moves);
  for (int i = 1; i <= moves.count; ++i) {
    Position child = pos;
    makeMove(child, moves[i].move());
    result.push_back({moves[i].move(), perft(child, otherSide(side), depth - 1)});
  }
  return result;
}

}  // namespace qv
