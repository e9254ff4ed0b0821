/*
 * Keeps two records of the screen side by side: the pixels and the characters last printed. Text
 * goes into both, while graphics touch the pixels alone, so cell, rowText and screenText still
 * return text that a box or image has covered. Drawing ends in plot, which drops points off the
 * page but trusts the colour, so callers check that first. Each drawing or printing call raises
 * version_ once it has finished.
 */
#include "page/page.h"

#include <algorithm>
#include <cstdlib>

#include "common/service_error.h"
#include "page/console_font.h"
#include "page/image_block.h"

namespace qv {
namespace {

[[noreturn]] void illegal(const std::string& what) {
  throw ServiceError("Illegal function call: " + what);
}

std::string cellName(int row, int column) {
  return "row " + std::to_string(row) + ", column " + std::to_string(column);
}

void checkCell(int row, int column) {
  if (row < 1 || row > TextScreen::kRows || column < 1 || column > TextScreen::kColumns) {
    illegal("text position " + cellName(row, column) + " is off the 80x25 grid");
  }
}

}  // namespace

Page::Page() : pixels_(static_cast<std::size_t>(kWidth) * kHeight, 0) {}

void Page::clear() {
  std::fill(pixels_.begin(), pixels_.end(), 0);
  cells_.fill(TextCell{});
  row_ = 1;
  column_ = 1;
  ++version_;
}

void Page::locate(int row, int column) {
  // Checked before either field changes, so a refused position leaves the cursor where it was.
  checkCell(row, column);
  row_ = row;
  column_ = column;
}

void Page::tab(int column) {
  // Printing can leave the cursor on row 26, which locate refuses; tab then uses row 25.
  locate(std::min(row_, kRows), column);
}

void Page::setTextColor(int color) {
  checkColor(color);
  textColor_ = color;
}

void Page::print(std::string_view text, bool endLine) {
  for (const char character : text) putCharacter(character);
  if (endLine) {
    // Row 26 is the furthest the cursor goes, however many more lines are printed.
    row_ = std::min(row_ + 1, kRows + 1);
    column_ = 1;
  }
  ++version_;
}

// The cursor may stand at column 81 after the last column was written (the
// wrap happens with the next character, so a full row ended by a line end
// takes one row) and at row 26 below the grid, where output is dropped.
void Page::putCharacter(char character) {
  if (column_ > kColumns) {
    row_ = std::min(row_ + 1, kRows + 1);
    column_ = 1;
  }
  // Dropped characters don't move the cursor either.
  if (row_ > kRows) return;
  cells_[static_cast<std::size_t>(row_ - 1) * kColumns + (column_ - 1)] =
      TextCell{character, static_cast<std::uint8_t>(textColor_)};
  // char may be signed; without the cast, codes from 128 up would index before the start of the
  // font.
  const Glyph& glyph = kConsoleFont[static_cast<unsigned char>(character)];
  const int left = (column_ - 1) * kCellWidth;
  const int top = (row_ - 1) * kCellHeight;
  for (int y = 0; y < kCellHeight; ++y) {
    for (int x = 0; x < kCellWidth; ++x) {
      // Clear glyph bits are drawn as black, so a new character wipes whatever the cell showed.
      plot(left + x, top + y, (glyph[y] & (0x80u >> x)) ? textColor_ : 0);
    }
  }
  ++column_;
}

void Page::checkColor(int color) const {
  if (color < 0 || color >= kColors) illegal("colour " + std::to_string(color));
}

void Page::setPixel(int x, int y, int color) {
  checkColor(color);
  plot(x, y, color);
  ++version_;
}

// Bresenham's line with both end points included, in integers for every slope and direction. From
// (0, 0) to (3, 1), dx = 3, dy = -1 and error starts at 2; the points are (0, 0), (1, 0), (2, 1),
// (3, 1).
void Page::line(int x1, int y1, int x2, int y2, int color) {
  checkColor(color);
  const int dx = std::abs(x2 - x1);
  const int dy = -std::abs(y2 - y1);
  const int stepX = x1 < x2 ? 1 : -1;
  const int stepY = y1 < y2 ? 1 : -1;
  int error = dx + dy;
  for (int x = x1, y = y1;;) {
    plot(x, y, color);
    if (x == x2 && y == y2) break;
    // Taken once for both tests: the x step changes error, and the y test must still see the old
    // value for a diagonal step.
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x += stepX;
    }
    if (twice <= dx) {
      error += dx;
      y += stepY;
    }
  }
  ++version_;
}

// Each side starts where the last one ended, so corners are plotted twice with the same colour,
// and version_ rises by four.
void Page::box(int x1, int y1, int x2, int y2, int color) {
  line(x1, y1, x2, y1, color);
  line(x2, y1, x2, y2, color);
  line(x2, y2, x1, y2, color);
  line(x1, y2, x1, y1, color);
}

void Page::filledBox(int x1, int y1, int x2, int y2, int color) {
  checkColor(color);
  // Clamping first keeps the loops within the page even for huge coordinates. A box wholly outside
  // draws nothing: x 700..800 gives left 700 and right 639.
  const int left = std::max(std::min(x1, x2), 0);
  const int right = std::min(std::max(x1, x2), kWidth - 1);
  const int top = std::max(std::min(y1, y2), 0);
  const int bottom = std::min(std::max(y1, y2), kHeight - 1);
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) plot(x, y, color);
  }
  ++version_;
}

void Page::putImage(int x, int y, std::span<const std::int16_t> image, PutAction action) {
  const int width = imageWidth(image);
  const int height = imageHeight(image);
  // The whole table is checked before the first pixel changes, so a refused image leaves the page
  // untouched. A 9x2 image needs 4 + 4 * 2 * 2 = 20 bytes, or 10 words.
  if (image.size() < 2 || imageBlockBytes(width, height) > image.size() * 2) {
    illegal("a " + std::to_string(width) + "x" + std::to_string(height) +
            " image does not fit its table of " + std::to_string(image.size()) + " words");
  }
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      const int screen = pixel(x + column, y + row);
      // Off the page, pixel gives -1, which must not reach the bitwise actions as a colour.
      if (screen < 0) continue;
      const int picture = imagePixel(image, column, row);
      int result = picture;
      switch (action) {
        case PutAction::Or:
          result = screen | picture;
          break;
        case PutAction::And:
          result = screen & picture;
          break;
        case PutAction::Preset:
          // Flips all four colour bits: 6 becomes 9.
          result = 15 - picture;
          break;
        case PutAction::Pset:
          result = picture;
          break;
        case PutAction::Xor:
          // Putting the same image twice restores the page: 10 ^ 12 = 6, then 6 ^ 12 = 10.
          result = screen ^ picture;
          break;
      }
      plot(x + column, y + row, result);
    }
  }
  ++version_;
}

int Page::pixel(int x, int y) const {
  if (x < 0 || x >= kWidth || y < 0 || y >= kHeight) return -1;
  return pixels_[static_cast<std::size_t>(y) * kWidth + x];
}

TextCell Page::cell(int row, int column) const {
  checkCell(row, column);
  return cells_[static_cast<std::size_t>(row - 1) * kColumns + (column - 1)];
}

std::string Page::rowText(int row) const {
  checkCell(row, 1);
  std::string text;
  for (int column = 1; column <= kColumns; ++column) text += cell(row, column).character;
  return text;
}

std::string Page::screenText() const {
  std::string text;
  for (int row = 1; row <= kRows; ++row) {
    std::string line = rowText(row);
    // For a blank row the search gives npos, and npos + 1 wraps to 0, so the whole line is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    text += line;
    text += '\n';
  }
  return text;
}

}  // namespace qv
