// Keys, clicks and drags in the order they arrived, for the platforms that
// queue their input.
#pragma once

#include <cstddef>
#include <deque>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "page/page.h"
#include "platform/pointer_tracker.h"

namespace qv {

// A reader takes keys, clicks or both, whichever stands first, so keys and
// clicks read by one reader keep their order. A reader of keys alone drops
// the clicks that stand before the next key (dropClicksAhead), as nobody
// wants them.
class InputQueue {
 public:
  explicit InputQueue(std::size_t capacity = std::numeric_limits<std::size_t>::max())
      : capacity_(capacity) {}

  // Both drop the input when the queue is full.
  void pushKey(std::string key) {
    if (items_.size() < capacity_) items_.emplace_back(std::move(key));
  }
  void pushPointer(const PointerGesture& gesture) {
    if (items_.size() < capacity_) items_.emplace_back(gesture);
  }
  void pushClick(PagePoint point) { pushPointer(clickAt(point)); }

  // The first item when it is a key.
  std::optional<std::string> takeKey() {
    if (items_.empty() || !std::holds_alternative<std::string>(items_.front())) return std::nullopt;
    std::string key = std::move(std::get<std::string>(items_.front()));
    items_.pop_front();
    return key;
  }

  // The first item when it is a click or a drag.
  std::optional<PointerGesture> takePointer() {
    if (items_.empty() || !std::holds_alternative<PointerGesture>(items_.front())) {
      return std::nullopt;
    }
    const PointerGesture gesture = std::get<PointerGesture>(items_.front());
    items_.pop_front();
    return gesture;
  }

  // Drops the clicks and drags that stand first.
  void dropClicksAhead() {
    while (!items_.empty() && std::holds_alternative<PointerGesture>(items_.front())) {
      items_.pop_front();
    }
  }

  bool empty() const { return items_.empty(); }
  std::size_t size() const { return items_.size(); }

 private:
  std::size_t capacity_;
  std::deque<std::variant<std::string, PointerGesture>> items_;
};

}  // namespace qv
