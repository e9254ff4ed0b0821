#include "game/line_editor.h"

#include <vector>

#include "game/game_flow.h"
#include "page/ega_palette.h"
#include "page/page.h"
#include "platform/keys.h"
#include "ui/screen_layout.h"

namespace qv {
namespace {

// Letters a..z become A..Z; a two-character key keeps its code.
std::string upperCase(std::string key) {
  if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'z') key[0] = static_cast<char>(key[0] - 32);
  return key;
}

// A file letter and a rank digit, as a click types them.
bool isSquareName(const std::string& text) {
  return text.size() == 2 && text[0] >= 'A' && text[0] <= 'H' && text[1] >= '1' && text[1] <= '8';
}

}  // namespace

// Kept on purpose: a function or cursor key is one cell of the text, so its move is refused.
char keyGlyph(const std::string& key) {
  if (key.size() == 1 && key[0] >= ' ' && key[0] < 0x7F) return key[0];
  return '?';
}

std::string editLine(Platform& platform, InputField field, FieldBoard* board) {
  Page& page = platform.page();
  const int row = field.row;
  const int column = field.column;
  page.setTextColor(color::kWhite);
  writeAt(page, row, column - 1, "[", false);
  writeAt(page, row, column + field.width + 1, "]", false);
  page.setTextColor(color::kLightGreen);
  std::vector<std::string> typed;  // one entry a key, so Backspace removes a whole key
  int cursor = column;
  writeAt(page, row, column, std::string(static_cast<std::size_t>(field.width), ' '), false);

  const auto text = [&typed] {
    std::string joined;
    for (const std::string& k : typed) joined += k;
    return joined;
  };
  const auto typeKey = [&](std::string key) {
    if (cursor + 1 > column + field.width) {
      platform.beep();
      return;
    }
    writeAt(page, row, cursor, std::string(1, keyGlyph(key)), false);
    ++cursor;
    typed.push_back(std::move(key));
  };
  const auto clearText = [&] {
    // The text and the cursor mark, which may stand after the last cell.
    writeAt(page, row, column, std::string(static_cast<std::size_t>(field.width) + 1, ' '), false);
    cursor = column;
    typed.clear();
  };
  const auto finish = [&] {
    writeAt(page, row, cursor, " ", false);
    writeAt(page, row, column - 1, " ", false);
    writeAt(page, row, column + field.width + 1, " ", false);
    return text();
  };

  const auto typeSquare = [&](const std::string& name) {
    for (const char c : name) typeKey(upperCase(std::string(1, c)));
  };

  for (;;) {
    writeAt(page, row, cursor, "_", false);
    std::string key;
    std::optional<PointerGesture> gesture;
    while (key.empty() && !gesture) {
      if (board) board->fieldShows(text());
      if (std::optional<PointerGesture> pointer = platform.readPointer()) {
        if (board) gesture = pointer;
      } else {
        key = platform.readKey();
      }
    }
    if (gesture) {
      const std::optional<std::string> from = board->squareName(gesture->pressedAt);
      if (!from) continue;
      if (gesture->dragged) {
        const std::optional<std::string> to = board->squareName(gesture->releasedAt);
        if (!to) continue;
        if (*to != *from) {
          clearText();
          typeSquare(*from);
          typeSquare(*to);
          return finish();
        }
      }
      const std::string before = text();
      if (before == *from) {
        clearText();
        continue;
      }
      // A second square completes the move, unless it holds another of the
      // user's pieces (no move takes one): that piece is picked instead.
      const bool secondSquare = isSquareName(before) && !board->holdsUserPiece(*from);
      if (!secondSquare) clearText();
      typeSquare(*from);
      if (secondSquare) return finish();
      continue;
    }
    key = upperCase(std::move(key));
    // Kept on purpose: the comma is refused in every field.
    if (key == ",") {
      platform.beep();
      continue;
    }
    // Kept on purpose: Esc starts the program afresh, with a new CHESS.LOG.
    if (key == key::kEsc) throw GameInterrupt{GameInterrupt::Kind::Restart};
    if (key == key::kEnter) return finish();
    if (key == key::kBackspace) {
      writeAt(page, row, cursor, " ", false);
      if (cursor - 1 < column) {
        platform.beep();
      } else {
        --cursor;
        typed.pop_back();
      }
      continue;
    }
    typeKey(std::move(key));
  }
}

}  // namespace qv
