// What the panel shows of a book consultation: "OPENING BOOK" and the book's
// moves, one a row, and the message when the pick went wrong.
#pragma once

#include "book/book_move.h"
#include "page/text_screen.h"

namespace qv {

// The rows a consultation blanks before it starts: rows 5..20, 22 cells from
// column 52, in the current colour.
void clearBookPanel(TextScreen& screen);

// With book moves: "OPENING BOOK" in light green on row 5 from column 57,
// then in light cyan from row 7, column 58, one line a move: the number,
// "- " and the move text (" 1 - E7E5"). Without any, nothing. When the pick
// failed, kBookPickFailed follows at the start of the row after the list.
void showBookChoice(TextScreen& screen, const BookMoveChoice& choice);

}  // namespace qv
