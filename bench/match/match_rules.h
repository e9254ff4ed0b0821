// The match runner's referee: one game's board, the end of a game before a
// move (mate, stalemate, the 50-move rule, too little material to mate, the
// move cap) and the threefold repetition after one.
#pragma once

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "board/attacks.h"
#include "board/board.h"
#include "board/fen.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/notation.h"
#include "board/san.h"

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

// One game's board as the referee keeps it: the side to move and its legal
// moves, the plies since a capture or pawn move, and how often each position
// has stood.
class Referee {
 public:
  // From the start position, or from a position and the plies since its
  // last capture or pawn move.
  Referee() : Referee(*qv::positionFromFen(qv::kStartFen)) {}
  explicit Referee(const qv::FenPosition& start, int quietPlies = 0)
      : pos_(start.position), side_(start.sideToMove), quietPlies_(quietPlies) {
    ++seen_[repetitionKey(pos_, side_)];
    qv::generateMoves(pos_, side_, legal_);
  }

  int side() const { return side_; }
  const qv::Position& position() const { return pos_; }
  const qv::MoveList& legalMoves() const { return legal_; }

  // The end before the side to move moves, `plies` played: checkmate or
  // stalemate without a legal move, else a draw by the 50-move rule, bare
  // material or the cap of `maxPlies`.
  GameEnd gameEnd(int plies, int maxPlies) const {
    if (legal_.count == 0) {
      qv::Position tested = pos_;
      const bool mate = qv::isKingAttacked(tested, side_);
      return {true, mate ? qv::otherSide(side_) : -1, mate ? "checkmate" : "stalemate"};
    }
    if (quietPlies_ >= 100) return {true, -1, "50-move rule"};
    if (bareMaterial(pos_.board)) return {true, -1, "insufficient material"};
    if (plies >= maxPlies) return {true, -1, "move cap"};
    return {};
  }

  // The legal move that the text names, in the engine-protocol form (e2e4)
  // or, as some xboard engines answer, in standard algebraic notation (O-O,
  // Nf3); nothing for none.
  std::optional<qv::MoveRecord> find(std::string_view text) const {
    if (auto move = qv::findUciMove(legal_, text)) return move;
    return qv::findSanMove(pos_.board, legal_, text);
  }

  // Makes a legal move; true when the position then stands for the third
  // time.
  bool play(const qv::MoveRecord& move) {
    const bool pawnMove = std::abs(pos_.board(move.fromX, move.fromY)) == qv::kPawn;
    quietPlies_ = pawnMove || move.captured != 0 ? 0 : quietPlies_ + 1;
    qv::makeMove(pos_, move.move());
    side_ = qv::otherSide(side_);
    qv::generateMoves(pos_, side_, legal_);
    return ++seen_[repetitionKey(pos_, side_)] >= 3;
  }

 private:
  qv::Position pos_;
  int side_ = qv::kWhite;
  int quietPlies_ = 0;
  qv::MoveList legal_;
  std::map<std::string, int> seen_;
};

}  // namespace qv::bench
