// The FEN command's reading of FEN.IN into the game's board.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "board/board.h"

namespace qv {

inline constexpr const char* kFenFileName = "FEN.IN";
// More than a position file ever needs: a larger FEN.IN is refused unread.
inline constexpr std::size_t kFenFileLimit = 65536;

// The line that is read: the longest, the first of equal length; empty when
// there are no lines.
std::string longestLine(const std::vector<std::string>& lines);

// Reads a FEN line into rows 1..8 of `board` the way the import always has:
// the board is not cleared first, so squares the placement does not reach
// keep their pieces; "/" or a full row starts the next row; a ninth row ends
// the placement; characters that are neither digits 1..8 nor piece letters
// are skipped. Returns the side to move: black when the text after the
// placement starts with "b" or "B", white otherwise.
//
// The state row is set from the line as well, so that no castling or en
// passant from the previous game survives: the castling field (when there
// is one) grants the rights it names whose king and rook stand on their
// squares; without it every right whose king and rook are at home is
// granted; the last-move cells come from the en passant field and are 0
// without one.
int importFenLine(const std::string& line, Board& board);

}  // namespace qv
