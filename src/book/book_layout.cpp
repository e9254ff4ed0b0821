/*
 * Builds a book search key: the side letter, then the position's squares.
 */
#include "book/book_layout.h"

#include "board/position_key.h"

namespace qv {

std::string bookKeyOf(const Board& board, int sideToMove) {
  return bookSideLetter(sideToMove) + buildPositionKey(board);
}

}  // namespace qv
