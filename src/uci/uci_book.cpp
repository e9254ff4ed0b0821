#include "uci/uci_book.h"

#include "board/movegen.h"
#include "book/book_move.h"
#include "platform/service_error.h"
#include "platform/text_screen.h"

namespace qv::uci {

namespace {

// The book move choice lists the moves on the panel; here nobody sees it.
class DiscardedPanel : public TextScreen {
 public:
  void locate(int, int) override {}
  void setTextColor(int color) override { color_ = color; }
  int textColor() const override { return color_; }
  void print(std::string_view, bool) override {}

 private:
  int color_ = 7;
};

}  // namespace

UciBookAnswer bookMoveFor(BookState& book, FileService& files, RandomSource& random,
                          const Position& position, int sideToMove) {
  Position pos = position;
  MoveList legal;
  generateMoves(pos, sideToMove, legal);
  DiscardedPanel panel;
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
