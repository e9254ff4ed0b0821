// The tables of the main walk and of the horizon search: one move list, one
// counter and one score per ply, indexed as the plies are numbered (from 1).
#pragma once

#include <array>
#include <cstdint>

#include "board/board.h"
#include "board/generated_moves.h"

namespace qv {

// The deepest iteration the tables hold (the game's limit is 10).
inline constexpr int kMaxSearchDepth = 20;
// Plies 0 .. kMaxSearchDepth + 2 (searchDepth ends one past the last depth).
inline constexpr int kPlySlots = kMaxSearchDepth + 3;
// Entries 0 .. capacity + 1 of a ply's list: entry 0 is never written, and
// the progress line after the last root move names the slot past the end.
inline constexpr int kListSlots = MoveList::kCapacity + 2;

// Plies of odd number are the engine's colour's when userSide is white.
inline constexpr bool isOdd(int v) {
  return (v & 1) != 0;
}

using PlyList = std::array<Move, kListSlots>;
using Line = std::array<Move, kPlySlots>;

struct WalkTables {
  std::array<PlyList, kPlySlots> plyMoves{};
  std::array<std::int16_t, kPlySlots> plyMoveCount{};
  std::array<std::int16_t, kPlySlots> plyMoveIndex{};  // 0: no list built for the node
  std::array<std::int16_t, kPlySlots> nodeScore{};
  std::array<std::int16_t, kPlySlots> nodeBestIndex{};
  std::array<std::int16_t, kListSlots> rootScores{};  // depth-1 scores of the root entries
  std::array<Line, kPlySlots> bestLines{};            // row r: the best line of the node at ply r
  Line previousLine{};  // row 1 of bestLines at the end of the last iteration
};

// Horizon plies 0..15; the deepest one searched is 10.
inline constexpr int kHorizonPlySlots = 16;

// A horizon ply's list: its moves as the capture list gave them, with the
// codes on their squares.
using HorizonList = std::array<Capture, kListSlots>;

struct HorizonTables {
  std::array<HorizonList, kHorizonPlySlots> horizonMoves{};
  std::array<std::int16_t, kHorizonPlySlots> horizonMoveCount{};
  std::array<std::int16_t, kHorizonPlySlots> horizonMoveIndex{};
  std::array<std::int16_t, kHorizonPlySlots> horizonScore{};
};

}  // namespace qv
