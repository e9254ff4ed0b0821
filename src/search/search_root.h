// The root of a search, built once: the position, its legal moves, whether
// the side to move is in check, and which of those moves a search takes.
#pragma once

#include <span>
#include <vector>

#include "board/board.h"

namespace qv {

struct SearchRoot {
  SearchRoot() = default;
  // The root of `position` (its king squares found from the board) with
  // `sideToMove` to move.
  SearchRoot(const Position& position, int sideToMove);

  // The root after `move`, one of the legal moves, with the other side to
  // move.
  SearchRoot after(const Move& move) const;

  // The root moves a search takes: those of `wanted` that are legal, in the
  // order of `wanted` (every legal move, in the list's order, when `wanted`
  // names none), less those of `leftOut`.
  std::vector<Move> movesToSearch(std::span<const Move> wanted,
                                  std::span<const Move> leftOut = {}) const;

  Position position;
  int sideToMove = kWhite;
  MoveList legal;  // the legal moves in the record order
  bool inCheck = false;
};

// Whether `list` holds `move` (the same squares and kind).
bool listsMove(const MoveList& list, const Move& move);

// Keeps the entries of `list`, a root's legal list, that a search given
// `wanted` (SearchLimits::rootMoves) takes, as movesToSearch names them, in
// the list's order.
void keepRootMoves(std::span<const Move> wanted, MoveList& list);

}  // namespace qv
