// What the match runners' referee judges a game by: the end of a game before
// a move (mate, stalemate, the 50-move rule, too little material to mate, the
// move cap), and the key of a repeated position.
#pragma once

#include <cstdlib>
#include <string>

#include "board/attacks.h"
#include "board/board.h"
#include "board/fen.h"

namespace qv::bench {

// Bare kings, or a king and one minor piece.
inline bool bareMaterial(const qv::Board& b) {
  int minors = 0;
  for (int y = 1; y <= 8; ++y) {
    for (int x = 1; x <= 8; ++x) {
      const int type = std::abs(b(x, y));
      if (type == qv::kPawn || type == qv::kRook || type == qv::kQueen) return false;
      if (type == qv::kKnight || type == qv::kBishop) ++minors;
    }
  }
  return minors <= 1;
}

// The FEN without its counters: what a repetition compares.
inline std::string repetitionKey(const qv::Position& pos, int side) {
  const std::string fen = qv::positionToFen(pos, side);
  return fen.substr(0, fen.rfind(' ', fen.rfind(' ') - 1));
}

// A game over before the side to move moves: the winner (kWhite, kBlack, or
// -1 for a draw) and why.
struct GameEnd {
  bool over = false;
  int winner = -1;
  std::string reason;
};

// The referee's look before `side` moves, `legal` its legal moves:
// checkmate or stalemate without one, else a draw by the 50-move rule
// (`quietPlies` without a capture or pawn move), bare material or the cap
// of `maxPlies` plies already played.
inline GameEnd gameEndBeforeMove(const qv::Position& pos, int side, const qv::MoveList& legal,
                                 int quietPlies, int plies, int maxPlies) {
  if (legal.count == 0) {
    Position tested = pos;
    const bool mate = qv::isKingAttacked(tested, side);
    return {true, mate ? qv::otherSide(side) : -1, mate ? "checkmate" : "stalemate"};
  }
  if (quietPlies >= 100) return {true, -1, "50-move rule"};
  if (bareMaterial(pos.board)) return {true, -1, "insufficient material"};
  if (plies >= maxPlies) return {true, -1, "move cap"};
  return {};
}

}  // namespace qv::bench
