#include "ui/piece_images.h"

#include <span>
#include <string>

#include "board/board.h"
#include "common/service_error.h"
#include "page/image_block.h"
#include "platform/image_file.h"

namespace qv {
namespace {

constexpr const char* kPieceNames[] = {"", "pawn", "knight", "bishop", "rook", "queen", "king"};

// A block whose image needs more than its 400 words could never be put, and
// one that is empty or lies beyond the data the file holds would leave the
// board without that piece: the file is refused at once, naming it, instead
// of the first drawing failing or showing nothing.
void checkBlock(const std::array<std::int16_t, UiState::kTableWords>& table, int offset,
                std::size_t dataBytes, const std::string& what) {
  const std::string file(kPieceImageFile);
  const std::size_t start = 2 * static_cast<std::size_t>(offset);
  if (dataBytes < start + 4) {
    throw ServiceError(file + ": " + std::to_string(dataBytes) + " data bytes, too few for the " +
                       what + " (its block starts at byte " + std::to_string(start) + ")");
  }
  const std::span<const std::int16_t> block(table.data() + offset, UiState::kBlockWords);
  const int width = imageWidth(block);
  const int height = imageHeight(block);
  const std::string size = std::to_string(width) + "x" + std::to_string(height) + " pixels";
  if (imageBlockBytes(width, height) > 2 * static_cast<std::size_t>(UiState::kBlockWords)) {
    throw ServiceError(file + ": the " + what + " is " + size + ", more than its block of " +
                       std::to_string(UiState::kBlockWords) + " words holds");
  }
  if (width < 1 || height < 1) {
    throw ServiceError(file + ": the " + what + " is empty (" + size + ")");
  }
  if (dataBytes < start + imageBlockBytes(width, height)) {
    throw ServiceError(file + ": " + std::to_string(dataBytes) + " data bytes, too few for the " +
                       what + " of " + size + " (it needs bytes " + std::to_string(start) + " to " +
                       std::to_string(start + imageBlockBytes(width, height) - 1) + ")");
  }
}

}  // namespace

void loadPieceImages(FileService& files, UiState& ui) {
  std::array<std::int16_t, UiState::kTableWords> table = ui.pieceImages;
  const std::size_t dataBytes = loadImageFile(files, std::string(kPieceImageFile), table);
  for (int type = kPawn; type <= kKing; ++type) {
    checkBlock(table, UiState::pictureBlock(type), dataBytes,
               std::string(kPieceNames[type]) + "'s picture");
    checkBlock(table, UiState::maskBlock(type), dataBytes,
               std::string(kPieceNames[type]) + "'s mask");
  }
  ui.pieceImages = table;
}

}  // namespace qv
