// Repetitions of the game's positions under the protocol: which root moves
// would make a position of the game's record stand for the third time, and
// which root move to play instead while the engine is winning.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "board/board.h"
#include "uci/uci_position.h"

namespace qv::uci {

// Above this score (the engine's point of view, centipawns) a root move that
// repeats a position a third time is left out, if another one does better
// than the draw it would give.
inline constexpr int kAvoidRepetitionAbove = 100;

// What makes two positions the same for a repetition: the pieces, the side to
// move, the castling rights, and the en passant square only while an en
// passant capture is legal.
std::string repetitionKey(const Position& position, int sideToMove);

// The moves of `moves` (legal in `root`) after which the position stands for
// the third time: it stood twice already, in root.earlier.
std::vector<Move> movesRepeatingAThirdTime(const UciPosition& root, std::span<const Move> moves);

// What the search knows of one root move's score.
struct RootMoveScore {
  Move move;
  int score = 0;
  // The move's own score; otherwise an upper bound (a move that did not beat
  // the best root move found before it scores at most that one's score).
  bool exact = false;
};

struct NextBest {
  enum Kind {
    kPlay,         // play `move`: it scores `score`, no other candidate more
    kKeep,         // no candidate does better than a draw: keep the repetition
    kSearchAgain,  // what is known does not tell: search the candidates
  };
  Kind kind = kSearchAgain;
  Move move;
  int score = 0;
};

// The best of `candidates` from `known` (scores of one iteration; a
// candidate missing from it was not searched there): a candidate with its
// own score that no other candidate's score or bound exceeds, played when it
// beats the draw; the repetition kept when no candidate's score or bound
// beats the draw; otherwise no answer without another search.
NextBest nextBestWithout(std::span<const Move> candidates, std::span<const RootMoveScore> known);

}  // namespace qv::uci
