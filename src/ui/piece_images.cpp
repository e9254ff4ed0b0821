#include "ui/piece_images.h"

#include <span>
#include <string>

#include "board/board.h"
#include "platform/image_block.h"
#include "platform/image_file.h"
#include "platform/service_error.h"

namespace qv {
namespace {

constexpr const char* kPieceNames[] = {"", "pawn", "knight", "bishop", "rook", "queen", "king"};

// A block whose image needs more than its 400 words could never be put: the
// file is refused at once, naming it, instead of the first drawing failing.
void checkBlock(const std::array<std::int16_t, UiState::kTableWords>& table, int offset,
                const std::string& what) {
  const std::span<const std::int16_t> block(table.data() + offset, UiState::kBlockWords);
  const int width = imageWidth(block);
  const int height = imageHeight(block);
  if (imageBlockBytes(width, height) > 2 * static_cast<std::size_t>(UiState::kBlockWords)) {
    throw ServiceError(std::string(kPieceImageFile) + ": the " + what + " is " +
                       std::to_string(width) + "x" + std::to_string(height) +
                       " pixels, more than its block of " + std::to_string(UiState::kBlockWords) +
                       " words holds");
  }
}

}  // namespace

void loadPieceImages(FileService& files, UiState& ui) {
  std::array<std::int16_t, UiState::kTableWords> table = ui.pieceImages;
  loadImageFile(files, std::string(kPieceImageFile), table);
  for (int type = kPawn; type <= kKing; ++type) {
    checkBlock(table, UiState::pictureBlock(type), std::string(kPieceNames[type]) + "'s picture");
    checkBlock(table, UiState::maskBlock(type), std::string(kPieceNames[type]) + "'s mask");
  }
  ui.pieceImages = table;
}

}  // namespace qv
