// A text grid that shows nothing: for code that writes to the panel when no
// panel is on screen (the engine protocol, benchmarks).
#pragma once

#include <string_view>

#include "platform/text_screen.h"

namespace qv {

class DiscardingScreen : public TextScreen {
 public:
  void locate(int, int) override {}
  void setTextColor(int color) override { color_ = color; }
  int textColor() const override { return color_; }
  void print(std::string_view, bool) override {}

 private:
  int color_ = 7;
};

}  // namespace qv
