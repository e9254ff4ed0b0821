/*
 * Follows one press until its release or cancel, ignoring calls from other sources meanwhile. Once
 * a hold is marked as dragging it stays so, and coming back to the starting point still ends in a
 * drag.
 */
#include "platform/pointer_tracker.h"

#include <cstdlib>

namespace qv {

void PointerTracker::press(PagePoint point, std::int64_t source) {
  if (hold_) return;
  hold_ = PointerHold{point, point, false};
  source_ = source;
}

void PointerTracker::move(PagePoint point, std::int64_t source) {
  if (!follows(source)) return;
  hold_->at = point;
  if (std::abs(point.x - hold_->pressedAt.x) > kDragDistanceX ||
      std::abs(point.y - hold_->pressedAt.y) > kDragDistanceY) {
    hold_->dragging = true;
  }
}

std::optional<PointerGesture> PointerTracker::release(PagePoint point, std::int64_t source) {
  if (!follows(source)) return std::nullopt;
  // Measures the release point too, so a pointer that jumps 5 pixels across without a reported
  // move still gives a drag.
  move(point, source);
  const PointerGesture gesture{hold_->pressedAt, point, hold_->dragging};
  hold_.reset();
  return gesture;
}

}  // namespace qv
