// Move and square texts: the program's upper-case four-character form (E2E4)
// and the engine-protocol form (e2e4, e7e8q).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "board/board.h"

namespace qv {

// Square names by x and y; entry 0 is the empty text, so the all-zero move
// prints as empty text.
inline constexpr std::array<std::string_view, 9> fileLetter = {"",  "A", "B", "C", "D",
                                                               "E", "F", "G", "H"};
inline constexpr std::array<std::string_view, 9> rankDigit = {"",  "8", "7", "6", "5",
                                                              "4", "3", "2", "1"};

// fileLetter(fromX) rankDigit(fromY) fileLetter(toX) rankDigit(toY).
std::string moveText(const Move& move);

// "e2e4"; promotions add q, r, b or n; castling is the king's move; the
// all-zero move is "0000".
std::string uciMoveText(const Move& move);

// "e2" for (5, 7); empty for a square off the board.
std::string squareName(int x, int y);

// Reads "e2" into (x, y); false when the text is not a square.
bool parseSquare(std::string_view text, int& x, int& y);

// The entry of `moves` written as `text` in the engine-protocol form (a
// promotion must name its piece), or nothing.
std::optional<MoveRecord> findUciMove(const MoveList& moves, std::string_view text);

}  // namespace qv
