// The aids over the board worked out from the game's state: the last move's
// two squares, the square the move field names and where its piece may go,
// and a piece being dragged. The back ends draw them over the page
// (platform/board_marks.h); the page never holds them.
#pragma once

#include <optional>
#include <string_view>

#include "board/board.h"
#include "platform/board_marks.h"
#include "platform/platform.h"
#include "ui/board_drawing.h"
#include "ui/ui_state.h"

namespace qv {

// What the aids are worked out from.
struct AidsState {
  // The pieces as the page shows them (savedBoard) and the orientation.
  const Board* shownBoard = nullptr;
  bool boardFlipped = false;
  // The last move made in the game; none before the first.
  std::optional<Move> lastMove;
  // While the move field waits: its text, the colour the user moves, that
  // colour's legal moves, and a press held on the page.
  std::optional<std::string_view> moveField;
  int userSide = kWhite;
  const MoveList* userMoves = nullptr;
  std::optional<PointerHold> hold;
};

// The board square a move field's text names first: "E2", and "E2" also
// while the second square is being typed ("E2E", "E2E4"); none for any
// other text.
std::optional<BoardSquare> selectedSquare(std::string_view fieldText);

// The marks, in the order they are drawn: the last move's squares; then
// either the selected square with its piece's targets (dots on empty
// squares, corners on captures), or, while a press that began on one of the
// user's pieces is dragged, that piece's square faded with its targets, a
// frame round the square under the pointer and the piece itself centred on
// the pointer. Nothing but the last move outside the move field.
BoardMarks boardAids(const AidsState& state, const UiState& ui);

// Whether the board code holds a piece of the user's colour.
inline bool isUserPiece(std::int16_t code, int userSide) {
  return userSide == kWhite ? code > 0 : code < 0;
}

// The interior of the square shown at board square (x, y).
PageRect squareInterior(int x, int y, bool boardFlipped);

}  // namespace qv
