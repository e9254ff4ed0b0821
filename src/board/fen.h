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
// pawns on the first or last rank, more pieces of a colour than a game can
// give it (more than eight pawns, or more queens, rooks, bishops and knights
// beyond the first one, two, two and two than it has pawns missing), and a
// side not to move that is in check.
std::optional<FenPosition> positionFromFen(std::string_view fen, std::string* error = nullptr);

// Sets the castling state of one right of a FEN castling field (K, Q, k or
// q) to 1 when its king and rook stand on their home squares; false for any
// other letter.
bool grantCastlingRight(char letter, Board& board);

// Sets the last-move cells to the double step that a FEN en passant square
// implies when the pawn that made it stands there and `sideToMove` is the
// side that may take it; false when the text is not a square on the third or
// sixth rank. "-" is not a square.
bool setLastMoveFromEnPassantSquare(std::string_view square, int sideToMove, Board& board);

// The FEN of a position (move counters 0 1).
std::string positionToFen(const Position& pos, int sideToMove);

// The standard start position.
inline constexpr std::string_view kStartFen =
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

}  // namespace qv
