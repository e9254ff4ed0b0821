/*
 * Writes a board's squares as text and reads them back, both row by row from a8, so a key restores
 * the piece placement it was built from.
 */
#include "board/position_key.h"

#include "board/piece_letters.h"

namespace qv {

std::string buildPositionKey(const Board& board) {
  std::string key;
  key.reserve(64);
  for (int y = 1; y <= 8; ++y) {
    for (int x = 1; x <= 8; ++x) key += pieceLetterOfCode(board(x, y));
  }
  return key;
}

void setSquaresFromKey(std::string_view key, Board& board) {
  for (int n = 0; n < 64; ++n) {
    // Index 52 gives x = 52 % 8 + 1 = 5 and y = 52 / 8 + 1 = 7, the square e2.
    const int x = n % 8 + 1;
    const int y = n / 8 + 1;
    const char c = n < static_cast<int>(key.size()) ? key[static_cast<std::size_t>(n)] : '.';
    board(x, y) = static_cast<std::int16_t>(pieceCodeOfLetter(c));
  }
}

}  // namespace qv
