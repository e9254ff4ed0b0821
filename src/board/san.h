// Moves in standard algebraic notation (Nf3, exd5, O-O, e8=Q+), as PGN files
// write them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/board.h"
#include "board/fen.h"

namespace qv {

// The entry of `moves` (the legal moves of the side to move on `board`) that
// `san` names. Check and mate signs and the annotations ! and ? are ignored;
// castling may be written with letter O or digit 0; the promotion piece may
// follow the square with or without "=". On failure `error` says whether the
// text is unreadable, names no legal move or is ambiguous.
std::optional<MoveRecord> findSanMove(const Board& board, const MoveList& moves,
                                      std::string_view san, std::string* error = nullptr);

// The move in standard algebraic notation, without check signs. `moves` are
// the legal moves of `board`'s side to move, which name the other pieces that
// could reach the same square.
std::string sanText(const Board& board, const MoveList& moves, const MoveRecord& move);

// The sign a game's record puts after `move` of `side` on `pos`: "#" when the
// other side is then in check and has no legal move, "+" when it is only in
// check, else nothing.
std::string_view checkSign(const Position& pos, int side, const MoveRecord& move);

// sanText followed by checkSign: the move as a game's record writes it.
std::string sanTextWithSign(const Position& pos, int side, const MoveList& moves,
                            const MoveRecord& move);

// The record's texts (sanTextWithSign) of `moves` played in turn from
// `start`, up to the first of them that is not a legal move where it stands.
std::vector<std::string> sanLine(const FenPosition& start, const std::vector<Move>& moves);

}  // namespace qv
