/*
 * Builds the root of a search and narrows its legal moves to those a search takes. The constructor
 * fills in everything the root holds, and after() goes through it again for the position one move
 * on. movesToSearch and keepRootMoves share one selection rule; the first returns a new vector,
 * the second shrinks a list in place.
 */
#include "search/search_root.h"

#include <algorithm>

#include "board/attacks.h"
#include "board/make_move.h"
#include "board/movegen.h"

namespace qv {

namespace {

bool among(std::span<const Move> moves, const Move& move) {
  return std::find(moves.begin(), moves.end(), move) != moves.end();
}

// The one rule of SearchRoot::movesToSearch, on any root's list.
std::vector<Move> rootMovesToSearch(const MoveList& legal, std::span<const Move> wanted,
                                    std::span<const Move> leftOut) {
  std::vector<Move> moves;
  for (const Move& move : wanted) {
    if (listsMove(legal, move) && !among(moves, move)) moves.push_back(move);
  }
  // Tested before leftOut is applied: wanted {a} with leftOut {a} gives an empty result, not every
  // legal move.
  if (moves.empty()) {
    for (int i = 1; i <= legal.count; ++i) moves.push_back(legal[i].move());
  }
  std::erase_if(moves, [&](const Move& move) { return among(leftOut, move); });
  return moves;
}

}  // namespace

bool listsMove(const MoveList& list, const Move& move) {
  for (int i = 1; i <= list.count; ++i) {
    if (list[i].move() == move) return true;
  }
  return false;
}

SearchRoot::SearchRoot(const Position& rootPosition, int side)
    : position(rootPosition), sideToMove(side) {
  // Comes first so that the copy given to generateMoves and the check test both have the king
  // squares.
  findKings(position);
  Position pos = position;
  generateMoves(pos, sideToMove, legal);
  inCheck = kingAttacked(position, sideToMove);
}

SearchRoot SearchRoot::after(const Move& move) const {
  Position pos = position;
  makeMove(pos, move);
  return SearchRoot(pos, otherSide(sideToMove));
}

std::vector<Move> SearchRoot::movesToSearch(std::span<const Move> wanted,
                                            std::span<const Move> leftOut) const {
  return rootMovesToSearch(legal, wanted, leftOut);
}

void keepRootMoves(std::span<const Move> wanted, MoveList& list) {
  if (wanted.empty()) return;
  const std::vector<Move> taken = rootMovesToSearch(list, wanted, {});
  int n = 0;
  for (int i = 1; i <= list.count; ++i) {
    // Entries are 1-based, and n never passes i, so no entry is overwritten before it is read.
    if (among(taken, list[i].move())) list[++n] = list[i];
  }
  list.count = static_cast<std::int16_t>(n);
}

}  // namespace qv
