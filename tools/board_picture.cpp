// Draws the start position as the program shows it and writes it as a PNG,
// for the documentation.
//
//   qv_board_picture [--flipped] [--size WIDTHxHEIGHT] PIECES_DIR OUT.png
//
// PIECES_DIR is the folder holding PIECES.EGA. The default size, 960x720,
// is the 4:3 shape of the window.
#include <cstdio>
#include <iostream>
#include <string>

#include "board/board.h"
#include "common/service_error.h"
#include "page/ega_palette.h"
#include "platform/disk_files.h"
#include "platform/page_export.h"
#include "ui/board_drawing.h"
#include "ui/piece_images.h"
#include "ui/screen_layout.h"

int main(int argc, char** argv) {
  bool flipped = false;
  int width = 960;
  int height = 720;
  std::string dir;
  std::string out;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--flipped") {
      flipped = true;
    } else if (arg == "--size" && i + 1 < argc &&
               std::sscanf(argv[i + 1], "%dx%d", &width, &height) == 2) {
      ++i;
    } else if (dir.empty()) {
      dir = arg;
    } else if (out.empty()) {
      out = arg;
    } else {
      dir.clear();
      break;
    }
  }
  if (dir.empty() || out.empty()) {
    std::cerr << "usage: qv_board_picture [--flipped] [--size WIDTHxHEIGHT] PIECES_DIR OUT.png\n";
    return 2;
  }
  try {
    const auto files = qv::makeDiskFileService({dir, {}});
    qv::UiState ui;
    qv::loadPieceImages(*files, ui);
    qv::Page page;
    page.setTextColor(qv::color::kLightGrey);
    qv::clearPanel(page, 5, 20, 24);
    qv::drawBoard(page, ui, qv::startBoard(), flipped);
    qv::writePagePng(page, out, width, height);
  } catch (const qv::ServiceError& error) {
    std::cerr << "qv_board_picture: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
