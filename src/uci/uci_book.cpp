#include "uci/uci_book.h"

#include "board/movegen.h"
#include "book/book_move.h"
#include "common/service_error.h"

namespace qv::uci {

UciBookAnswer bookMoveFor(BookState& book, FileService& files, RandomSource& random,
                          const Position& position, int sideToMove) {
  Position pos = position;
  MoveList legal;
  generateMoves(pos, sideToMove, legal);
  UciBookAnswer answer;
  try {
    const BookMoveChoice choice =
        chooseBookMove(book, files, random, pos.board, otherSide(sideToMove), legal);
    if (choice.bookMoveCount > 0) answer.move = choice.move;
    if (choice.pickFailed) answer.problem = kBookPickFailed;
  } catch (const ServiceError& error) {
    answer.problem = error.what();
  }
  if (!answer.problem.empty()) book = BookState{};
  return answer;
}

}  // namespace qv::uci
