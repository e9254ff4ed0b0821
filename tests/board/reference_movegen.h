// The literal move generator and attack tests: every candidate move is made
// on the board, and the king square is looked at along its eight lines, its
// knight jumps and its two pawn squares. Kept as the oracle the fast
// generator is compared against, record by record, and written apart from
// it: the two share only the board and the pieces' ray tables.
#pragma once

#include "board/board.h"

namespace qv::reference {

bool isWhiteKingAttacked(Position& pos);
bool isBlackKingAttacked(Position& pos);

// Whether a move that takes the enemy king is listed. The board's generators
// never list one. The engine's walk, which goes on past a ply whose side has
// no move and lists the other side's moves in that same position, still
// meets and lists them; its literal reference asks for them.
enum class KingCaptures { kRefused, kListed };

void generateWhiteMoves(Position& pos, MoveList& whiteMoves,
                        KingCaptures kingCaptures = KingCaptures::kRefused);
void generateBlackMoves(Position& pos, MoveList& blackMoves,
                        KingCaptures kingCaptures = KingCaptures::kRefused);

inline void generateMoves(Position& pos, int side, MoveList& moves,
                          KingCaptures kingCaptures = KingCaptures::kRefused) {
  if (side == kWhite) {
    reference::generateWhiteMoves(pos, moves, kingCaptures);
  } else {
    reference::generateBlackMoves(pos, moves, kingCaptures);
  }
}

bool tryWhiteMove(Position& pos, const Move& move);
bool tryBlackMove(Position& pos, const Move& move);

}  // namespace qv::reference
