// The 640x350 page of 16 colours and the 80x25 grid of 8x14 text cells over
// it: the screen as a model in memory, which knows nothing of how it is
// shown. The platform's back ends show it (the headless mode only keeps it);
// drawing and text output are the same in all of them.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "page/text_screen.h"

namespace qv {

// How an image put combines each image pixel P with the page pixel S.
enum class PutAction {
  Or,      // S | P
  And,     // S & P
  Preset,  // the inverted image, 15 - P
  Pset,    // the image, P
  Xor,     // S ^ P
};

// A point on the page in its own pixels: x 0..639, y 0..349.
struct PagePoint {
  int x = 0;
  int y = 0;

  bool operator==(const PagePoint&) const = default;
};

// What was last written into a text cell, and in which colour. A cleared cell
// holds a blank in colour 0.
struct TextCell {
  char character = ' ';
  std::uint8_t color = 0;

  bool operator==(const TextCell&) const = default;
};

class Page : public TextScreen {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 350;
  static constexpr int kCellWidth = 8;
  static constexpr int kCellHeight = 14;
  static constexpr int kColors = 16;

  Page();

  // Every pixel black, every text cell blank, the cursor at (1, 1); the text
  // colour stays.
  void clear();

  // Text. Cell (row, column) covers x 8(column-1)..8column-1 and
  // y 14(row-1)..14row-1; each character is drawn in the text colour on
  // black. Text reaching past column 80 goes on at column 1 of the next row;
  // text that would go below row 25 is dropped (the page never scrolls) until
  // the cursor is placed again.
  void locate(int row, int column) override;
  void setTextColor(int color) override;
  int textColor() const override { return textColor_; }
  void print(std::string_view text, bool endLine = true) override;
  // Moves the cursor to `column` of its row.
  void tab(int column);
  int cursorRow() const { return row_; }
  int cursorColumn() const { return column_; }

  // Graphics in a colour 0..15 (another colour is a ServiceError). Corners
  // may be given in any order; whatever falls off the page is clipped.
  void setPixel(int x, int y, int color);
  void line(int x1, int y1, int x2, int y2, int color);
  void box(int x1, int y1, int x2, int y2, int color);
  void filledBox(int x1, int y1, int x2, int y2, int color);
  // Puts an image (image_block.h) with its top-left corner at (x, y). An
  // image whose pixel data reach past the end of `image` is a ServiceError.
  void putImage(int x, int y, std::span<const std::int16_t> image, PutAction action);

  // The colour of a pixel, or -1 off the page.
  int pixel(int x, int y) const;
  // All pixels, row by row from the top.
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  // Grows with every change of a pixel or cell, so a display can tell
  // whether it has the page's latest state.
  std::uint64_t version() const { return version_; }

  // The text grid, rows and columns from 1 (off the grid is a ServiceError).
  TextCell cell(int row, int column) const;
  // The 80 characters of a row.
  std::string rowText(int row) const;
  // The 25 rows, each without its trailing blanks and ended by "\n".
  std::string screenText() const;

 private:
  void putCharacter(char character);
  void checkColor(int color) const;
  void plot(int x, int y, int color) {
    if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) {
      pixels_[static_cast<std::size_t>(y) * kWidth + x] = static_cast<std::uint8_t>(color);
    }
  }

  std::vector<std::uint8_t> pixels_;
  std::array<TextCell, kRows * kColumns> cells_{};
  int textColor_ = 7;
  int row_ = 1;
  int column_ = 1;
  std::uint64_t version_ = 0;
};

}  // namespace qv
