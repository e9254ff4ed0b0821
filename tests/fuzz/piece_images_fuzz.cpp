// PIECES.EGA loading (loadPieceImages) on any bytes, then the board drawn
// from a few boards in both orientations. A refused file is a ServiceError
// naming the file; an accepted one draws without a fault and leaves only
// colours 0..15 on the page.
#include <string>

#include "board/board.h"
#include "common/service_error.h"
#include "fuzz_support.h"
#include "page/page.h"
#include "support/memory_files.h"
#include "ui/board_drawing.h"
#include "ui/piece_images.h"

namespace qv::fuzz {
namespace {

// Every piece code of both colours, and an empty row.
Board everyPiece() {
  Board b;
  for (int x = 1; x <= 6; ++x) {
    b(x, 1) = static_cast<std::int16_t>(-x);
    b(x, 8) = static_cast<std::int16_t>(x);
    b(x + 2, 4) = static_cast<std::int16_t>(x % 2 ? x : -x);
  }
  return b;
}

}  // namespace
}  // namespace qv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace qv;
  const std::string name(kPieceImageFile);
  test::MemoryFiles files;
  files.put(name, std::vector<std::uint8_t>(data, data + size));
  UiState ui;
  try {
    loadPieceImages(files, ui);
  } catch (const ServiceError& e) {
    QV_FUZZ_CHECK(std::string_view(e.what()).substr(0, name.size() + 2) == name + ": ",
                  std::string("the refusal does not name the file: ") + e.what());
    return 0;
  }
  Page page;
  try {
    // The frame does not depend on the images: drawn once.
    drawBoard(page, ui, startBoard(), 0);
    drawPieces(page, ui, startBoard(), 1);
    drawPieces(page, ui, fuzz::everyPiece(), 0);
    drawPieces(page, ui, fuzz::everyPiece(), 1);
    page.setTextColor(12);
    outlineSquare(page, 5, 5, 1);
  } catch (const ServiceError& e) {
    QV_FUZZ_CHECK(false, std::string("an accepted file does not draw: ") + e.what());
  }
  for (const std::uint8_t pixel : page.pixels()) {
    QV_FUZZ_CHECK(pixel < Page::kColors, "pixel colour " + std::to_string(pixel));
  }
  return 0;
}
