// Loading the piece images.
#pragma once

#include <string_view>

#include "platform/files.h"
#include "ui/ui_state.h"

namespace qv {

inline constexpr std::string_view kPieceImageFile = "PIECES.EGA";

// Loads PIECES.EGA (a data file) into ui.pieceImages. A missing file, a file
// shorter than its header says, or more data than the table holds is a
// ServiceError naming the file.
void loadPieceImages(FileService& files, UiState& ui);

}  // namespace qv
