#include "app/program.h"

#include <string>

#include "board/board.h"
#include "platform/ega_palette.h"
#include "platform/page.h"
#include "ui/board_drawing.h"
#include "ui/piece_images.h"
#include "ui/screen_layout.h"

namespace qv {
namespace {

// A key as it is shown in the list of keys typed: its character, or its
// codes in angle brackets.
std::string keyLabel(const std::string& key) {
  if (key.size() == 1 && key[0] > ' ' && key[0] < 0x7F) return key;
  std::string label = "<";
  for (std::size_t i = 0; i < key.size(); ++i) {
    if (i > 0) label += ',';
    label += std::to_string(static_cast<unsigned char>(key[i]));
  }
  return label + ">";
}

}  // namespace

// The start-up until the game loop is in place: the board in its start
// position, and the keys typed listed on row 25 below the board.
int runProgram(Platform& platform) {
  Page& page = platform.page();
  page.clear();
  UiState ui;
  loadPieceImages(platform.files(), ui);
  page.setTextColor(color::kLightGrey);
  clearPanel(page, 5, 20, 24);
  drawBoard(page, ui, startBoard(), 0);
  constexpr std::size_t kShown = 70;
  std::string typed;
  for (;;) {
    const std::string key = platform.readKey();
    if (key.empty()) continue;
    typed += keyLabel(key);
    if (typed.size() > kShown) typed.erase(0, typed.size() - kShown);
    page.setTextColor(color::kLightGreen);
    page.locate(25, 1);
    page.print("KEYS:" + typed + std::string(kShown - typed.size(), ' '), false);
  }
}

}  // namespace qv
