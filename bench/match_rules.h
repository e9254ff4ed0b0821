// What the match runners' referee judges a game by, besides the move
// generator: too little material to mate, and the key of a repeated position.
#pragma once

#include <cstdlib>
#include <string>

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

}  // namespace qv::bench
