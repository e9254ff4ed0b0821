// The engine's book move: every book move of the position listed, one of
// them picked at random.
#pragma once

#include <string_view>
#include <vector>

#include "board/board.h"
#include "book/book_database.h"
#include "platform/files.h"
#include "platform/random_source.h"

namespace qv {

struct BookMoveChoice {
  // The book moves of the position in the order they are listed and picked
  // among: the legal ones, at most kMaxBookMoves.
  std::vector<Move> listed;
  // 0 when the book has no move for the position (or the pick failed);
  // otherwise the number of the picked move in the list (1 or more), which
  // equals bookPick.
  int bookMoveCount = 0;
  // The drawn move number, 1 to the number of book moves (0 without one).
  int bookPick = 0;
  // The picked move (currentMove) when bookMoveCount > 0.
  Move move;
  // The pick pass found fewer moves than the list pass: the consultation has
  // no move, and the game ends with kBookPickFailed.
  bool pickFailed = false;
};

inline constexpr std::string_view kBookPickFailed = "I'M NOT SUPPOSED TO STOP HERE!!!";

// Looks up the game's board with the engine to move (the engine plays
// 1 - userSide: key letter "B" when userSide is 0, "W" when it is 1), lists
// its book moves, reseeds the random source and picks move floor(r * N) + 1
// of the N listed. Both passes read the book files as they stood when the
// consultation first opened them. Nothing is shown: the caller draws the list
// and the choice.
//
// A book move counts only when it is one of engineMoves (same squares and
// specialCode), the engine's legal moves in the position; other records are
// passed over in the list and the pick alike. Should the pick pass find fewer
// moves than the list, pickFailed is set. The errors of the book files (a
// missing BOOK.REC, one that cannot be read) are ServiceErrors.
BookMoveChoice chooseBookMove(BookState& book, FileService& files, RandomSource& random,
                              const Board& board, int userSide, const MoveList& engineMoves);

}  // namespace qv
