// The position command: the FEN setup of the tools, then the moves played.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "board/board.h"

namespace qv::uci {

struct UciPosition {
  Position position;  // board, state row and king squares
  int sideToMove = kWhite;
  // The repetitionKey of each position the moves went through before this
  // one, oldest first, since the last capture or pawn move (no position
  // before one can stand again).
  std::vector<std::string> earlier;
};

UciPosition startPosition();

// Reads the words after "position": "startpos" or "fen" and the FEN's fields,
// then optionally "moves" and moves in the perft notation (e2e4, e7e8q,
// castling as the king's move). Each move is matched against the legal moves
// of the side to move and made; the first one that is unknown or not legal
// ends the list, with a message naming it, and the position is the one
// reached before it, with the positions the moves went through. Nothing, with a message, when there
// is no position to set up (a refused FEN, neither startpos nor fen): the caller keeps its own.
std::optional<UciPosition> readPositionCommand(std::span<const std::string_view> words,
                                               std::vector<std::string>& messages);

}  // namespace qv::uci
