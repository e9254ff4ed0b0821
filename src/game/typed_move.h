// A move typed as four characters: its squares, the promotion question, and
// its match in the user's legal-move list.
#pragma once

#include <string>

#include "board/board.h"

namespace qv {

// The squares of the last typed move. Only the source is reset by a parse;
// a text that is not four characters leaves the target as it was. Reals on
// purpose, as the game has always held them: each is a character code or a
// digit's value, a whole number a float holds exactly, so the parse and the
// list match keep their arithmetic step for step.
struct TypedMove {
  float typedFromX = 0;
  float typedFromY = 0;
  float typedToX = 0;
  float typedToY = 0;
};

// Reads "E2E4" as (5, 7) to (5, 5): a letter's code minus 64 for the files,
// nine minus a digit's value for the ranks (any other character is worth 0).
void parseTypedMove(const std::string& inputLine, TypedMove& typed);

// True when the typed move is a pawn of the user's colour stepping onto its
// last rank, legal or not: the piece is asked for before the list is matched.
bool asksPromotion(const TypedMove& typed, const Board& board, int userSide);

// The index of the user's move in `moves`: the last entry whose squares
// agree with the typed ones and, when promotionChoice is not 0, whose
// specialCode is the chosen piece's. 0 when none does.
int matchTypedMove(const MoveList& moves, const TypedMove& typed, int promotionChoice);

// The promotion's specialCode for an answer "Q", "R", "B" or "N"; 0 for any
// other text.
int promotionCodeFor(const std::string& answer);

}  // namespace qv
