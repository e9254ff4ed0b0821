#include "board/position_key.h"

namespace qv {
namespace {

constexpr std::string_view kWhiteLetters = "PNBRQK";
constexpr std::string_view kBlackLetters = "pnbrqk";

}  // namespace

std::string buildPositionKey(const Board& board) {
  std::string key;
  key.reserve(64);
  for (int y = 1; y <= 8; ++y) {
    for (int x = 1; x <= 8; ++x) {
      const int p = board(x, y);
      if (p > 0 && p <= kKing) {
        key += kWhiteLetters[static_cast<std::size_t>(p - 1)];
      } else if (p < 0 && p >= -kKing) {
        key += kBlackLetters[static_cast<std::size_t>(-p - 1)];
      } else {
        key += '.';
      }
    }
  }
  return key;
}

void setSquaresFromKey(std::string_view key, Board& board) {
  for (int n = 0; n < 64; ++n) {
    const int x = n % 8 + 1;
    const int y = n / 8 + 1;
    const char c = n < static_cast<int>(key.size()) ? key[static_cast<std::size_t>(n)] : '.';
    std::int16_t code = 0;
    if (const auto w = kWhiteLetters.find(c); w != std::string_view::npos) {
      code = static_cast<std::int16_t>(w + 1);
    } else if (const auto b = kBlackLetters.find(c); b != std::string_view::npos) {
      code = static_cast<std::int16_t>(-static_cast<int>(b + 1));
    }
    board(x, y) = code;
  }
}

}  // namespace qv
