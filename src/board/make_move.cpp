/*
 * Runs the steps of makeMoveWith through a writer that changes the position's own board directly
 * and updates no piece sets beside it.
 */
#include "board/make_move.h"

namespace qv {
namespace {

// Writes straight onto the position's board.
class BoardWriter {
 public:
  explicit BoardWriter(Position& pos) : pos_(pos) {}

  int at(int x, int y) const { return pos_.board(x, y); }
  void put(int x, int y, int code) { pos_.board(x, y) = static_cast<std::int16_t>(code); }
  // The source is emptied last, so a move onto its own square leaves that square empty, which
  // makeMoveWith's king test relies on.
  void shift(int fromX, int fromY, int toX, int toY) {
    const std::int16_t m = pos_.board(fromX, fromY);
    pos_.board(toX, toY) = m;
    pos_.board(fromX, fromY) = 0;
  }
  std::int16_t& stateCell(int cell) { return pos_.board.stateCell(cell); }
  Position& pos() { return pos_; }

 private:
  Position& pos_;
};

}  // namespace

void makeMove(Position& pos, const Move& move) {
  BoardWriter w(pos);
  makeMoveWith(w, move);
}

}  // namespace qv
