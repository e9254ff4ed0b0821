/*
 * Turns the state of the game and the pointer into a list of marks over the board, without
 * touching the page. boardAids takes the last move first, then lets addDrag try; only when that
 * finds no drag does the square named in the move field count. Both ways use addTargets, which
 * picks the user's legal moves by their starting square. Squares stay in board coordinates until
 * markOn turns them into page rectangles and colours for the given orientation.
 */
#include "ui/board_aids.h"

#include <cstdlib>
#include <span>

#include "page/ega_palette.h"
#include "page/image_block.h"

namespace qv {
namespace {

bool isFile(char c) {
  return c >= 'A' && c <= 'H';
}
bool isRank(char c) {
  return c >= '1' && c <= '8';
}

BoardSquare squareNamed(char file, char rank) {
  // Rows count down from rank 8, so "E2" becomes x = 5, y = 9 - 2 = 7.
  return BoardSquare{file - 'A' + 1, 9 - (rank - '0')};
}

// Light grey where the display column and row add up to an even number.
std::uint8_t squareColour(int x, int y, bool boardFlipped) {
  const DisplaySquare shown = displaySquare(x, y, boardFlipped);
  return static_cast<std::uint8_t>((shown.column + shown.row) % 2 == 0 ? color::kLightGrey
                                                                       : color::kGreen);
}

SquareMark markOn(BoardSquare square, MarkKind kind, bool boardFlipped) {
  return SquareMark{squareInterior(square.x, square.y, boardFlipped), kind,
                    squareColour(square.x, square.y, boardFlipped)};
}

// Every square the piece on `from` may move to, once (a promotion's four
// entries share one).
void addTargets(const AidsState& state, BoardSquare from, BoardMarks& marks) {
  if (state.userMoves == nullptr) return;
  const MoveList& moves = *state.userMoves;
  for (int k = 1; k <= moves.count; ++k) {
    const MoveRecord& move = moves[k];
    if (move.fromX != from.x || move.fromY != from.y) continue;
    bool seen = false;
    // Looks back over the earlier moves; a second entry with the same start and target would put
    // two marks on one square.
    for (int j = 1; j < k && !seen; ++j) {
      seen = moves[j].fromX == from.x && moves[j].fromY == from.y && moves[j].toX == move.toX &&
             moves[j].toY == move.toY;
    }
    if (seen) continue;
    // An en passant capture lands on an empty square, so the board alone would not show it as a
    // capture.
    const bool capture =
        (*state.shownBoard)(move.toX, move.toY) != kEmpty || move.specialCode == kEnPassant;
    marks.squares.push_back(markOn({move.toX, move.toY},
                                   capture ? MarkKind::CaptureTarget : MarkKind::Target,
                                   state.boardFlipped));
  }
}

// The piece's image in page colours as drawBoard would put it on a black
// square: where the mask covers, a white piece shows its picture and a black
// one the picture's complement; where mask and picture are both clear, the
// page shows through.
MarkSprite pieceSprite(std::int16_t code, const UiState& ui) {
  const int type = std::abs(code);
  const std::span<const std::int16_t> picture(ui.pieceImages.data() + UiState::pictureBlock(type),
                                              UiState::kBlockWords);
  const std::span<const std::int16_t> mask(ui.pieceImages.data() + UiState::maskBlock(type),
                                           UiState::kBlockWords);
  MarkSprite sprite;
  sprite.width = imageWidth(picture);
  sprite.height = imageHeight(picture);
  if (sprite.width <= 0 || sprite.height <= 0 || imageWidth(mask) != sprite.width ||
      imageHeight(mask) != sprite.height) {
    // An empty sprite makes addDrag leave out the dragged piece while the square marks stay.
    return MarkSprite{};
  }
  sprite.pixels.reserve(static_cast<std::size_t>(sprite.width * sprite.height));
  for (int y = 0; y < sprite.height; ++y) {
    for (int x = 0; x < sprite.width; ++x) {
      const int m = imagePixel(mask, x, y);
      const int p = imagePixel(picture, x, y);
      if (m == 0 && p == 0) {
        sprite.pixels.push_back(MarkSprite::kClear);
      } else {
        // On black, OR with the mask and XOR with the picture give m ^ p; a white piece's second
        // XOR with the mask leaves p. With m = 15 and p = 4, a black piece shows 11 and a white
        // one 4.
        const int shown = code > 0 ? (m ^ p) ^ m : m ^ p;
        sprite.pixels.push_back(static_cast<std::int8_t>(shown));
      }
    }
  }
  return sprite;
}

// The marks of a press dragged from one of the user's pieces; false when the
// hold is no such drag.
bool addDrag(const AidsState& state, const UiState& ui, BoardMarks& marks) {
  if (!state.hold || !state.hold->dragging) return false;
  const std::optional<BoardSquare> from = squareAt(state.hold->pressedAt, state.boardFlipped);
  if (!from) return false;
  const std::int16_t code = (*state.shownBoard)(from->x, from->y);
  if (!isUserPiece(code, state.userSide)) return false;
  marks.squares.push_back(markOn(*from, MarkKind::DragSource, state.boardFlipped));
  addTargets(state, *from, marks);
  if (const std::optional<BoardSquare> over = squareAt(state.hold->at, state.boardFlipped);
      over && !(*over == *from)) {
    marks.squares.push_back(markOn(*over, MarkKind::DragOver, state.boardFlipped));
  }
  MarkSprite sprite = pieceSprite(code, ui);
  if (!sprite.pixels.empty()) {
    sprite.at = {state.hold->at.x - sprite.width / 2, state.hold->at.y - sprite.height / 2};
    marks.draggedPiece = std::move(sprite);
  }
  return true;
}

}  // namespace

std::optional<BoardSquare> selectedSquare(std::string_view text) {
  // The length is tested first, so the indexes stay inside the text. Lower-case letters name no
  // square.
  if (text.size() < 2 || text.size() > 4 || !isFile(text[0]) || !isRank(text[1])) {
    return std::nullopt;
  }
  if (text.size() >= 3 && !isFile(text[2])) return std::nullopt;
  if (text.size() == 4 && !isRank(text[3])) return std::nullopt;
  return squareNamed(text[0], text[1]);
}

PageRect squareInterior(int x, int y, bool boardFlipped) {
  const DisplaySquare shown = displaySquare(x, y, boardFlipped);
  // One pixel in from the grid lines: display column 5, row 7 starts at x = 12 + 1 + 180 = 193, y
  // = 30 + 1 + 228 = 259 and is 44 by 37.
  return PageRect{kGridLeft + 1 + kSquareWidth * (shown.column - 1),
                  kGridTop + 1 + kSquareHeight * (shown.row - 1), kSquareWidth - 1,
                  kSquareHeight - 1};
}

BoardMarks boardAids(const AidsState& state, const UiState& ui) {
  BoardMarks marks;
  if (state.shownBoard == nullptr) return marks;
  // Both ends must lie on the board before either is marked.
  if (state.lastMove && onBoard(state.lastMove->fromX, state.lastMove->fromY) &&
      onBoard(state.lastMove->toX, state.lastMove->toY)) {
    marks.squares.push_back(markOn({state.lastMove->fromX, state.lastMove->fromY},
                                   MarkKind::LastMove, state.boardFlipped));
    marks.squares.push_back(
        markOn({state.lastMove->toX, state.lastMove->toY}, MarkKind::LastMove, state.boardFlipped));
  }
  if (!state.moveField) return marks;
  // A drag replaces the selection: the text of the move field is not looked at while a piece is
  // dragged.
  if (addDrag(state, ui, marks)) return marks;
  if (const std::optional<BoardSquare> selected = selectedSquare(*state.moveField)) {
    marks.squares.push_back(markOn(*selected, MarkKind::Selected, state.boardFlipped));
    // The named square is marked even when it is empty or holds the other side's piece; targets
    // need a piece of the user's.
    if (isUserPiece((*state.shownBoard)(selected->x, selected->y), state.userSide)) {
      addTargets(state, *selected, marks);
    }
  }
  return marks;
}

}  // namespace qv
