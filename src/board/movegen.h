// Legal move generation in the fixed record order the engine and the move
// entry rely on: the lists, the count, and the captures the capture search
// looks at. The walk over the pieces and its recorders are in move_walk.h;
// the legality trial and the boards generated trial by trial in
// trial_moves.h.
#pragma once

#include "board/board.h"
#include "board/generated_moves.h"
#include "board/piece_sets.h"

namespace qv {

// Rebuilds whiteMoves with every legal white move on pos.board. Squares are
// scanned from a8 along each rank down to h1; each piece's moves follow its
// rays in direction and step order, pawns try double step, en passant (a-file
// side first), single step (promotions queen, rook, bishop, knight) and the
// two captures, and the king on e1 adds king-side then queen-side castling.
// The board and king squares are left as they were; whiteKingAttacked is cleared.
// A move that would take the black king is never listed: only a position
// with black in check and white to move (an imported one) could offer it.
// (King squares that did not point at the king come back pointing at the
// king that was tried last, as the trial leaves them. A square holding a code
// that is not a piece code, beyond 6 or -6, gives no moves.)
void generateWhiteMoves(Position& pos, MoveList& whiteMoves);

// The same for black, scanning from h1 back to a8; blackKingAttacked is cleared.
void generateBlackMoves(Position& pos, MoveList& blackMoves);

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

// The captures of `side` on `pos` for the capture search (CaptureList), the
// moves onto a king in check listed; the position is left as it was. For
// the usual position (the side's king squares naming its only king, two
// legal moves or more) one walk visits the pieces that may have a capture,
// and the legal moves are counted up to two from the same look from the
// king (the walk of move_walk.h with the capture recorder); otherwise the
// whole legal list is made and filtered.
void generateCaptures(Position& pos, int side, CaptureList& out);

// The same found by the capture scan (capture_scan.h), which the search
// uses, with `sets`, the pieces of pos.board, and `reach`, the reach of the
// side's knights, bishops, rooks and queens kept from an earlier generation
// of its captures (on any board, or none), which is brought up to date.
void generateCaptures(Position& pos, const PieceSets& sets, int side, CaptureList& out,
                      PieceReach& reach);

// The same made from the whole legal list of `side` (moves onto a king in
// check listed) filtered to the captures: what settles the boards the scan
// of capture_scan.h leaves (king squares not naming the side's only king,
// fewer than two legal moves, where the only move is kept whatever it is).
void capturesFromTheWholeList(Position& pos, const PieceSets& sets, int side, CaptureList& out);

}  // namespace qv
