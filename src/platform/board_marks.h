// The aids over the board: which squares are marked, how, and the piece a
// drag carries. The game works them out; the window and the web page draw
// them over the page they present (mark_overlay.h). The page itself never
// holds them.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "page/page.h"

namespace qv {

// An area of the page in its pixels.
struct PageRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool operator==(const PageRect&) const = default;
};

enum class MarkKind : std::uint8_t {
  LastMove,       // a square of the last move made
  Selected,       // the square the move field names
  Target,         // an empty square the selected piece may move to
  CaptureTarget,  // an occupied square it may take on
  DragSource,     // the square a dragged piece was lifted from
  DragOver,       // the square under a dragged piece
};

struct SquareMark {
  // The square's interior (inside its grid lines).
  PageRect area;
  MarkKind kind = MarkKind::Selected;
  // The square's own colour (a page colour 0..15), which a lifted piece is
  // faded towards.
  std::uint8_t squareColor = 0;

  bool operator==(const SquareMark&) const = default;
};

// A piece image in page colours, drawn with its top-left corner at `at`.
struct MarkSprite {
  static constexpr std::int8_t kClear = -1;  // the page shows through

  PagePoint at;
  int width = 0;
  int height = 0;
  std::vector<std::int8_t> pixels;  // row by row; a colour 0..15 or kClear

  bool operator==(const MarkSprite&) const = default;
};

struct BoardMarks {
  // Drawn in order, so later marks lie over earlier ones.
  std::vector<SquareMark> squares;
  std::optional<MarkSprite> draggedPiece;

  bool empty() const { return squares.empty() && !draggedPiece; }
  bool operator==(const BoardMarks&) const = default;
};

}  // namespace qv
