// The letters of the pieces, as FEN and the opening book's keys write them:
// "PNBRQK" for white, "pnbrqk" for black.
#pragma once

#include <string_view>

#include "board/board.h"

namespace qv {

inline constexpr std::string_view kWhitePieceLetters = "PNBRQK";
inline constexpr std::string_view kBlackPieceLetters = "pnbrqk";

// The piece code of a letter (white positive, black negative), or kEmpty for
// any other character.
constexpr int pieceCodeOfLetter(char letter) {
  if (const auto w = kWhitePieceLetters.find(letter); w != std::string_view::npos) {
    return static_cast<int>(w) + 1;
  }
  if (const auto b = kBlackPieceLetters.find(letter); b != std::string_view::npos) {
    return -(static_cast<int>(b) + 1);
  }
  return kEmpty;
}

// The letter of a piece code, or '.' for an empty square or a code that is no
// piece.
constexpr char pieceLetterOfCode(int code) {
  if (code > 0 && code <= kKing) return kWhitePieceLetters[static_cast<std::size_t>(code - 1)];
  if (code < 0 && code >= -kKing) return kBlackPieceLetters[static_cast<std::size_t>(-code - 1)];
  return '.';
}

}  // namespace qv
