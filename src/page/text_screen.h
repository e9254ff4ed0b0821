// The text grid over the page: 25 rows of 80 cells, counted from 1.
#pragma once

#include <string_view>

namespace qv {

class TextScreen {
 public:
  static constexpr int kRows = 25;
  static constexpr int kColumns = 80;

  virtual ~TextScreen() = default;

  // Places the cursor at (row, column); off the grid is a ServiceError
  // ("Illegal function call" with the position).
  virtual void locate(int row, int column) = 0;
  virtual void setTextColor(int color) = 0;
  virtual int textColor() const = 0;
  // Writes `text` at the cursor in the text colour on black. With `endLine`
  // the cursor then moves to column 1 of the next row; otherwise it stays
  // after the text.
  virtual void print(std::string_view text, bool endLine = true) = 0;
};

}  // namespace qv
