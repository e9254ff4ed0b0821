#include "ui/screen_layout.h"

#include <string>

namespace qv {

void clearPanel(TextScreen& screen, int firstRow, int lastRow, int width) {
  const std::string blanks(static_cast<std::size_t>(width > 0 ? width : 0), ' ');
  for (int row = firstRow; row <= lastRow; ++row) {
    screen.locate(row, kPanelColumn);
    screen.print(blanks);
  }
}

}  // namespace qv
