// The engine's book move: every book move of the position listed in the
// panel, one of them picked at random.
#pragma once

#include "board/board.h"
#include "book/book_database.h"
#include "platform/platform.h"

namespace qv {

struct BookMoveChoice {
  // 0 when the book has no move for the position; otherwise the number of
  // the picked move in the list (1 or more), which equals bookPick.
  int bookMoveCount = 0;
  // The drawn move number, 1 to the number of book moves (0 without one).
  int bookPick = 0;
  // The picked move (currentMove) when bookMoveCount > 0.
  Move move;
};

inline constexpr std::string_view kBookPickFailed = "I'M NOT SUPPOSED TO STOP HERE!!!";

// Looks up the game's board with the engine to move (the engine plays
// 1 - userSide: key letter "B" when userSide is 0, "W" when it is 1). Blanks
// rows 5..20 of the panel (22 cells from column 52, in the current colour);
// when the book has moves, writes "OPENING BOOK" (colour 10, row 5, column
// 57) and one line per move from row 7 (colour 11, column 58: the number, "- "
// and the move text), reseeds the random source and picks move
// floor(r * N) + 1 of the N listed.
//
// A book move counts only when it is one of engineMoves (same squares and
// specialCode), the engine's legal moves in the position; other records are
// passed over in the list and the pick alike. At most kMaxBookMoves moves are
// listed and picked among. Should the pick pass find fewer moves than the
// list (the files changed in between), kBookPickFailed is written at the
// start of the row after the list and thrown as a ServiceError, which ends
// the program. The file errors of bookFindFirst end it too.
BookMoveChoice chooseBookMove(BookState& book, FileService& files, TextScreen& screen,
                              RandomSource& random, const Board& board, int userSide,
                              const MoveList& engineMoves);

}  // namespace qv
