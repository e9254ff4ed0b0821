// Moves in standard algebraic notation (Nf3, exd5, O-O, e8=Q+), as PGN files
// write them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "board/board.h"

namespace qv {

// The entry of `moves` (the legal moves of the side to move on `board`) that
// `san` names. Check and mate signs and the annotations ! and ? are ignored;
// castling may be written with letter O or digit 0; the promotion piece may
// follow the square with or without "=". On failure `error` says whether the
// text is unreadable, names no legal move or is ambiguous.
std::optional<MoveRecord> findSanMove(const Board& board, const MoveList& moves,
                                      std::string_view san, std::string* error = nullptr);

// The move in standard algebraic notation, without check signs.
std::string sanText(const Board& board, const MoveList& moves, const MoveRecord& move);

}  // namespace qv
