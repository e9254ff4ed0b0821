/*
 * Writes and blanks text at given screen positions, the blanking being done row by row through the
 * same positioned write.
 */
#include "ui/screen_layout.h"

#include <string>

namespace qv {

void clearPanel(TextScreen& screen, int firstRow, int lastRow, int width) {
  // A negative width would convert to a huge size.
  const std::string blanks(static_cast<std::size_t>(width > 0 ? width : 0), ' ');
  for (int row = firstRow; row <= lastRow; ++row) {
    writeAt(screen, row, kPanelColumn, blanks);
  }
}

void writeAt(TextScreen& screen, int row, int column, std::string_view text, bool endLine) {
  screen.locate(row, column);
  screen.print(text, endLine);
}

}  // namespace qv
