// The test for check, checkmate and stalemate before each prompt and after
// each user move.
#pragma once

#include <string_view>

#include "board/board.h"
#include "platform/platform.h"

namespace qv {

inline constexpr std::string_view kCheckText = "CHECK!";
inline constexpr std::string_view kCheckmateText = "CHECKMATE!";
inline constexpr std::string_view kStalemateText = "STALEMATE!";

struct GameEndVerdict {
  std::string_view message;  // empty, or one of the three texts
  bool gameOver = false;     // a checkmate
};

// Regenerates both move lists for `pos` (kings found first, the king tests
// after the generators, which clear their own colour's flag) and judges both
// colours, black first: a colour without a legal move is checkmated when its
// king is attacked and stalemated otherwise, and a colour in check with a
// move is in check; white's message replaces black's. A checkmate is never
// replaced: with one colour mated and the other without a move the game is
// over all the same.
GameEndVerdict judgeGameEnd(Position& pos, MoveList& whiteMoves, MoveList& blackMoves);

// The message in light green at row 7, column 58 (nothing is written for no
// message); "CHECK!" sounds 1000, 800, 1000 Hz, "CHECKMATE!" twenty tones
// rising from 100 to 2000 Hz.
void announceGameEnd(Platform& platform, const GameEndVerdict& verdict);

}  // namespace qv
