// Legal move generation in the fixed record order the engine and the move
// entry rely on.
#pragma once

#include "board/board.h"
#include "board/piece_sets.h"

namespace qv {

// Rebuilds whiteMoves with every legal white move on pos.board. Squares are
// scanned from a8 along each rank down to h1; each piece's moves follow its
// rays in direction and step order, pawns try double step, en passant (a-file
// side first), single step (promotions queen, rook, bishop, knight) and the
// two captures, and the king on e1 adds king-side then queen-side castling.
// The board and king squares are left as they were; whiteKingAttacked is 0.
// A move that would take the black king is never listed: only a position
// with black in check and white to move (an imported one) could offer it.
// (King squares that did not point at the king come back pointing at the
// king that was tried last, as the trial leaves them. A square holding a code
// that is not a piece code, beyond 6 or -6, gives no moves.)
void generateWhiteMoves(Position& pos, MoveList& whiteMoves);

// The same for black, scanning from h1 back to a8; blackKingAttacked is 0.
void generateBlackMoves(Position& pos, MoveList& blackMoves);

// Whether a move onto the enemy king is listed. The game never lists one;
// the search's tree, which goes on past a side without moves, lists them
// where the side not to move stands in check.
enum class KingCaptures { kRefused, kListed };

// The generator for one colour.
void generateMoves(Position& pos, int side, MoveList& moves,
                   KingCaptures kingCaptures = KingCaptures::kRefused);

// generateMoves on a position that must come back as it was: the king
// squares and check flags that the trials of an odd board moved are put back.
// `sets`, when given, are the pieces of pos.board (they save finding them
// on the board).
void generateMovesInPlace(Position& pos, int side, MoveList& moves, KingCaptures kingCaptures,
                          const PieceSets* sets = nullptr);

// The whole legal list of `side` in a search position, the moves onto a king
// in check listed (the tree goes on past a side without moves).
inline void generateTreeMoves(Position& pos, const PieceSets* sets, int side, MoveList& moves) {
  generateMovesInPlace(pos, side, moves, KingCaptures::kListed, sets);
}

// The number of moves generateMoves would list, found without writing them;
// the position is left as generateMoves leaves it.
int countLegalMoves(Position& pos, int side);

// Legality trials: makes the piece move of `move` on the board (the rook of a
// castling stays, a promotion is tried as a pawn move), tests the mover's king
// and puts everything back. True when the king is then not attacked.
bool tryWhiteMove(Position& pos, const Move& move);
bool tryBlackMove(Position& pos, const Move& move);

// The same answer for `side` without the trial's side effects on the check
// flag and the king squares, when the king squares lie on the board (else it
// is the trial itself). The board is left as it was.
bool trialLegal(Position& pos, int side, const Move& move);

}  // namespace qv
