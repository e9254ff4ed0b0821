#include "ui/piece_images.h"

#include <string>

#include "platform/image_file.h"

namespace qv {

void loadPieceImages(FileService& files, UiState& ui) {
  loadImageFile(files, std::string(kPieceImageFile), ui.pieceImages);
}

}  // namespace qv
