#include "game/notice_line.h"

#include <string>

#include "page/ega_palette.h"
#include "ui/screen_layout.h"

namespace qv {
namespace {

constexpr std::size_t kNoticeWidth = TextScreen::kColumns - kPanelColumn + 1;

}  // namespace

void showNotice(TextScreen& screen, std::string_view text) {
  std::string line(text.substr(0, kNoticeWidth));
  line.resize(kNoticeWidth, ' ');
  const int colour = screen.textColor();
  screen.setTextColor(color::kLightRed);
  writeAt(screen, kNoticeRow, kPanelColumn, line, false);
  screen.setTextColor(colour);
}

void clearNotice(TextScreen& screen) {
  writeAt(screen, kNoticeRow, kPanelColumn, std::string(kNoticeWidth, ' '), false);
}

}  // namespace qv
