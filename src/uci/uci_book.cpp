#include "uci/uci_book.h"

#include "board/movegen.h"
#include "book/book_move.h"
#include "platform/discarding_screen.h"
#include "platform/service_error.h"

namespace qv::uci {

UciBookAnswer bookMoveFor(BookState& book, FileService& files, RandomSource& random,
                          const Position& position, int sideToMove) {
  Position pos = position;
  MoveList legal;
  generateMoves(pos, sideToMove, legal);
  DiscardingScreen panel;  // the list of book moves is not shown
  UciBookAnswer answer;
  try {
    const BookMoveChoice choice =
        chooseBookMove(book, files, panel, random, pos.board, otherSide(sideToMove), legal);
    if (choice.bookMoveCount > 0) answer.move = choice.move;
  } catch (const ServiceError& error) {
    answer.problem = error.what();
    book = BookState{};
  }
  return answer;
}

}  // namespace qv::uci
