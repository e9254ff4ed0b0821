// Presses, moves and releases of a mouse button or a finger turned into
// clicks and drags, the same way in the window and in the web page.
#pragma once

#include <cstdint>
#include <optional>

#include "page/page.h"

namespace qv {

// The moments of a press, as a back end reports them (numbered as the web
// page's views send them).
enum class PointerPhase { Press = 0, Move = 1, Release = 2, Cancel = 3 };

// A press on the page and its release: a click or tap where the pointer
// stayed put, a drag where it moved away from where it was pressed.
struct PointerGesture {
  PagePoint pressedAt;
  PagePoint releasedAt;
  bool dragged = false;

  bool operator==(const PointerGesture&) const = default;
};

// A click at a point: pressed and released there.
inline constexpr PointerGesture clickAt(PagePoint point) {
  return PointerGesture{point, point, false};
}

// A press on the page not yet released: where it was pressed, where the
// pointer is now, and whether it has moved far enough to be a drag.
struct PointerHold {
  PagePoint pressedAt;
  PagePoint at;
  bool dragging = false;

  bool operator==(const PointerHold&) const = default;
};

class PointerTracker {
 public:
  // How far (in page pixels, across or down) the pointer moves from where it
  // was pressed before the press counts as a drag.
  static constexpr int kDragDistanceX = 4;
  static constexpr int kDragDistanceY = 3;

  // One pointer is followed at a time: a press by another `source` (a second
  // finger) while one is held is ignored, as are its moves and release.
  void press(PagePoint point, std::int64_t source = 0);
  void move(PagePoint point, std::int64_t source = 0);
  // The click or drag that ends here; none when nothing was held.
  std::optional<PointerGesture> release(PagePoint point, std::int64_t source = 0);
  // The press held is dropped without a gesture.
  void cancel() { hold_.reset(); }

  std::optional<PointerHold> hold() const { return hold_; }

 private:
  bool follows(std::int64_t source) const { return hold_ && source == source_; }

  std::optional<PointerHold> hold_;
  std::int64_t source_ = 0;
};

}  // namespace qv
