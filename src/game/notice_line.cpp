#include "game/notice_line.h"

#include <string>
#include <vector>

#include "page/ega_palette.h"
#include "page/text_wrap.h"
#include "ui/screen_layout.h"

namespace qv {
namespace {

constexpr std::size_t kNoticeWidth = TextScreen::kColumns - kPanelColumn + 1;

// The rows of a notice: one when it fits; else a reason in brackets at the
// end on a row of its own, when both parts fit; else broken at blanks; else
// (or when even that takes more than the rows there are) in full rows.
std::vector<std::string> noticeRows(std::string_view text) {
  if (text.size() <= kNoticeWidth) return {std::string(text)};
  const std::size_t bracket = text.rfind(" (");
  if (bracket != std::string_view::npos && text.ends_with(')') && bracket <= kNoticeWidth &&
      text.size() - bracket - 1 <= kNoticeWidth) {
    return {std::string(text.substr(0, bracket)), std::string(text.substr(bracket + 1))};
  }
  std::vector<std::string> rows = wrapAtBlanks(text, kNoticeWidth, kNoticeRows + 1);
  if (rows.size() <= kNoticeRows) return rows;
  rows.clear();
  for (std::size_t at = 0; at < text.size() && rows.size() < kNoticeRows; at += kNoticeWidth) {
    rows.emplace_back(text.substr(at, kNoticeWidth));
  }
  return rows;
}

}  // namespace

int showNotice(TextScreen& screen, std::string_view text) {
  std::vector<std::string> rows = noticeRows(text);
  const int colour = screen.textColor();
  screen.setTextColor(color::kLightRed);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    rows[i].resize(kNoticeWidth, ' ');
    writeAt(screen, kNoticeRow + static_cast<int>(i), kPanelColumn, rows[i], false);
  }
  screen.setTextColor(colour);
  return static_cast<int>(rows.size());
}

void clearNotice(TextScreen& screen, int rows) {
  for (int row = kNoticeRow; row < kNoticeRow + rows; ++row) {
    writeAt(screen, row, kPanelColumn, std::string(kNoticeWidth, ' '), false);
  }
}

}  // namespace qv
