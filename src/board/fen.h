// Positions from FEN text, for the command-line tools and the engine protocol.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "board/board.h"

namespace qv {

struct FenPosition {
  Position position;  // board, state row and king squares set
  int sideToMove = kWhite;
};

// Sets up the position of a FEN text: placement, side to move (w when absent),
// the castling states from the castling field (1 for each right whose king
// and rook stand on their squares, 0 otherwise) and the last-move cells from
// the en passant field (the double step it implies; 0 for "-"). The move
// counters are optional and not used. Refuses, with a reason in `error`, a
// text that is not a FEN, a position without exactly one king per colour,
// pawns on the first or last rank, and a side not to move that is in check.
std::optional<FenPosition> positionFromFen(std::string_view fen, std::string* error = nullptr);

// The FEN of a position (move counters 0 1).
std::string positionToFen(const Position& pos, int sideToMove);

// The standard start position.
inline constexpr std::string_view kStartFen =
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

}  // namespace qv
