#include "game/line_editor.h"

#include <vector>

#include "game/game_flow.h"
#include "platform/ega_palette.h"
#include "platform/keys.h"
#include "platform/page.h"

namespace qv {
namespace {

// Letters a..z become A..Z; a two-character key keeps its code.
std::string upperCase(std::string key) {
  if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'z') key[0] = static_cast<char>(key[0] - 32);
  return key;
}

void writeAt(TextScreen& screen, int row, int column, std::string_view text) {
  screen.locate(row, column);
  screen.print(text, false);
}

}  // namespace

char keyGlyph(const std::string& key) {
  if (key.size() == 1 && key[0] >= ' ' && key[0] < 0x7F) return key[0];
  return '?';
}

std::string editLine(Platform& platform, InputField field) {
  Page& page = platform.page();
  const int row = field.row;
  const int column = field.column;
  page.setTextColor(color::kWhite);
  writeAt(page, row, column - 1, "[");
  writeAt(page, row, column + field.width + 1, "]");
  page.setTextColor(color::kLightGreen);
  std::vector<std::string> typed;  // one entry a key, so Backspace removes a whole key
  int cursor = column;
  writeAt(page, row, column, std::string(static_cast<std::size_t>(field.width), ' '));
  for (;;) {
    writeAt(page, row, cursor, "_");
    std::string key;
    while (key.empty()) key = platform.readKey();
    key = upperCase(std::move(key));
    if (key == ",") {
      platform.beep();
      continue;
    }
    if (key == key::kEsc) throw GameInterrupt{GameInterrupt::Kind::Restart};
    if (key == key::kEnter) {
      writeAt(page, row, cursor, " ");
      writeAt(page, row, column - 1, " ");
      writeAt(page, row, column + field.width + 1, " ");
      std::string text;
      for (const std::string& k : typed) text += k;
      return text;
    }
    if (key == key::kBackspace) {
      writeAt(page, row, cursor, " ");
      if (cursor - 1 < column) {
        platform.beep();
      } else {
        --cursor;
        typed.pop_back();
      }
      continue;
    }
    if (cursor + 1 > column + field.width) {
      platform.beep();
      continue;
    }
    writeAt(page, row, cursor, std::string(1, keyGlyph(key)));
    ++cursor;
    typed.push_back(std::move(key));
  }
}

}  // namespace qv
