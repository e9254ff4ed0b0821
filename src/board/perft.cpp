#include "board/perft.h"

#include "board/make_move.h"
#include "board/movegen.h"

namespace qv {
namespace {

// `lists` holds one move list per remaining ply, lists[depth - 1] for this
// one, so that no list is built (and zeroed) per node. At the last ply the
// moves are counted, not made.
std::uint64_t perftBelow(const Position& pos, int side, int depth, MoveList* lists) {
  Position work = pos;
  MoveList& moves = lists[depth - 1];
  generateMoves(work, side, moves);
  if (depth == 1) return static_cast<std::uint64_t>(moves.count);
  std::uint64_t total = 0;
  for (int i = 1; i <= moves.count; ++i) {
    Position child = pos;
    makeMove(child, moves[i].move());
    total += perftBelow(child, otherSide(side), depth - 1, lists);
  }
  return total;
}

}  // namespace

std::uint64_t perft(const Position& pos, int side, int depth) {
  if (depth <= 0) return 1;
  std::vector<MoveList> lists(static_cast<std::size_t>(depth));
  return perftBelow(pos, side, depth, lists.data());
}

void perftDivide(const Position& pos, int side, int depth,
                 const std::function<void(const PerftDivideEntry&)>& each) {
  if (depth <= 0) return;
  Position work = pos;
  MoveList moves;
  generateMoves(work, side, moves);
  for (int i = 1; i <= moves.count; ++i) {
    Position child = pos;
    makeMove(child, moves[i].move());
    each({moves[i].move(), perft(child, otherSide(side), depth - 1)});
  }
}

std::vector<PerftDivideEntry> perftDivide(const Position& pos, int side, int depth) {
  std::vector<PerftDivideEntry> result;
  perftDivide(pos, side, depth, [&](const PerftDivideEntry& entry) { result.push_back(entry); });
  return result;
}

}  // namespace qv
