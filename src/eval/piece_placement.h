// The evaluation terms for knights, bishops and rooks. Each adds to `score`
// from black's point of view.
#pragma once

#include "board/board.h"

namespace qv {

// minorPieceTerm: undeveloped knights and bishops in the opening (4 each),
// bishop mobility, and knight centralisation (5 more near the enemy king in
// the end game, 2 less on the home rank in the middle game).
void minorPieceTerm(const Position& pos, int gamePhase, int& score);

// bishopMobility: 1 for every empty square the bishop on (x, y) reaches and,
// outside the opening, 2 for every square it reaches (the first occupied one
// included) in the zone of the enemy king on (enemyKingX, enemyKingY).
int bishopMobility(const Board& board, int gamePhase, int x, int y, int enemyKingX, int enemyKingY);

// rookTerm: outside the opening, the mobility of every rook, 6 more for a rook
// on its seventh rank.
void rookTerm(const Position& pos, int gamePhase, int& score);

// rookMobility: for each square the rook of `code` on (x, y) reaches, 1 if it
// is empty or holds an enemy piece, 2 in the zone of the enemy king, and 3
// for a rook of the same colour; the ray ends at the first occupied square.
int rookMobility(const Board& board, int x, int y, int code, int enemyKingX, int enemyKingY);

}  // namespace qv
