/*
 * Asks the opening book for a move at a search root and turns a ServiceError into text in the
 * answer, so that it does not reach the caller.
 */
#include "uci/uci_book.h"

#include "book/book_move.h"
#include "common/service_error.h"

namespace qv::uci {

UciBookAnswer bookMoveFor(BookState& book, FileService& files, RandomSource& random,
                          const SearchRoot& root) {
  UciBookAnswer answer;
  try {
    const BookMoveChoice choice = chooseBookMove(book, files, random, root.position.board,
                                                 otherSide(root.sideToMove), root.legal);
    if (choice.bookMoveCount > 0) answer.move = choice.move;
    if (choice.pickFailed) answer.problem = kBookPickFailed;
  } catch (const ServiceError& error) {
    answer.problem = error.what();
  }
  // After a problem the next call starts from a default BookState.
  if (!answer.problem.empty()) book = BookState{};
  return answer;
}

}  // namespace qv::uci
