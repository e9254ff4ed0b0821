// The game as a record: how its position stands (going on, won, drawn),
// where it began, its moves in standard algebraic notation, and the game as
// PGN.
#pragma once

#include <string>
#include <vector>

#include "board/board.h"
#include "board/fen.h"
#include "game/history.h"

namespace qv {

enum class GameResult { Ongoing, WhiteWins, BlackWins, Stalemate };

// The position's result for the colour to move: checkmated when it has no
// legal move and its king is attacked, stalemated when it has none and is
// not in check, else still going.
GameResult positionResult(const Board& board, int sideToMove);

// "*", "1-0", "0-1", "1/2-1/2".
std::string pgnResult(GameResult result);
// "", "White wins by checkmate", "Black wins by checkmate", "Stalemate".
std::string resultWords(GameResult result);

// The history's start position with its colour to move.
FenPosition historyStart(const MoveHistory& history);
// Its FEN, or the empty text for the standard start position.
std::string startFen(const MoveHistory& history);

// The history's moves in standard algebraic notation, each with its check
// or mate sign, up to the first the notation does not find legal where it
// stands (only a position without its kings, from FEN.IN, has one).
std::vector<std::string> sanMoves(const MoveHistory& history);

// The standard algebraic notation (with its sign) of one of the legal
// `moves` of `side` on `board`.
std::string sanOf(const Board& board, int side, const MoveList& moves, const Move& move);

// Which colours the player had; the engine had the others.
struct PgnPlayers {
  bool playerWhite = false;
  bool playerBlack = false;
};

// The history as a PGN game: the Seven Tag Roster (Date from the game's
// start date mm-dd-yyyy, White and Black "Player" or "Quorvantel"), the
// start time, SetUp and FEN for a game from a position of its own, the moves
// and the result.
std::string gamePgn(const MoveHistory& history, GameResult result, PgnPlayers players,
                    const std::string& startDate, const std::string& startTime);

}  // namespace qv
