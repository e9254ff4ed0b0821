// Loading the piece images.
#pragma once

#include <string_view>

#include "platform/files.h"
#include "ui/ui_state.h"

namespace qv {

inline constexpr std::string_view kPieceImageFile = "PIECES.EGA";

// Loads PIECES.EGA (a data file) into ui.pieceImages. A missing file, a file
// shorter than its header says, more data than the table holds, a block
// whose image needs more than the block's 400 words (it could never be put),
// or one of the twelve images empty or not inside the data the file holds
// (the board would lack that piece) is a ServiceError naming the file; the
// table is then left as it was.
void loadPieceImages(FileService& files, UiState& ui);

}  // namespace qv
