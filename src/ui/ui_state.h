// What the screen code keeps between calls: the piece images and the two
// buffers a piece is put from.
#pragma once

#include <array>
#include <cstdint>

namespace qv {

struct UiState {
  // Piece type p (1 pawn .. 6 king) owns the picture block at words
  // 400(p-1)..400(p-1)+399 and the mask block 2400 words further on; white
  // and black pieces of a type share them.
  static constexpr int kBlockWords = 400;
  static constexpr int kMaskOffset = 2400;
  static constexpr int kTableWords = 4800;
  static constexpr int kBufferWords = 401;

  std::array<std::int16_t, kTableWords> pieceImages{};
  // Words 0..399 receive the block of the piece being put; word 400 is
  // never written.
  std::array<std::int16_t, kBufferWords> pictureBuffer{};
  std::array<std::int16_t, kBufferWords> maskBuffer{};

  static constexpr int pictureBlock(int type) { return kBlockWords * (type - 1); }
  static constexpr int maskBlock(int type) { return kMaskOffset + kBlockWords * (type - 1); }
};

}  // namespace qv
