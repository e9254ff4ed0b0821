// Values of the piece types in centipawns, scores of the evaluation and the
// game phases it distinguishes.
#pragma once

#include <array>
#include <cstdint>

namespace qv {

// pieceValue by piece type 0..6: empty, pawn, knight, bishop, rook, queen,
// king. The kings are counted too, so they cancel while both stand.
inline constexpr std::array<std::int16_t, 7> pieceValue = {0, 100, 300, 305, 500, 900, 19000};

inline constexpr int pieceValueOf(int code) {
  return pieceValue[static_cast<unsigned>(code < 0 ? -code : code)];
}

// The score of a checkmate; a root score above kMateThreshold is a forced
// mate for the engine.
inline constexpr std::int16_t kMateScore = 19000;
inline constexpr std::int16_t kMateThreshold = 18000;

// gamePhase values.
inline constexpr std::int16_t kOpening = 1;
inline constexpr std::int16_t kMiddleGame = 2;
inline constexpr std::int16_t kEndGame = 3;

}  // namespace qv
