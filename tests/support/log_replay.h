// CHESS.LOG read back: its header, its entries, and the game its moves make.
// For the soak runs and the file tests (no GoogleTest).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "board/board.h"

namespace qv::test {

// The middle line of a move entry.
struct LogMoveEntry {
  int line = 0;  // its line number in the file, from 1
  long moveNumber = 0;
  bool black = false;  // " ... " before the move text
  std::string move;    // "E2E4"; empty for a pass without a move
  bool fromBook = false;
};

struct LogContents {
  bool header = false;  // false only for an empty file
  std::vector<LogMoveEntry> entries;
  int progressLines = 0;
  // The first line that is not part of a header followed by whole entries
  // and progress lines (each line ended by CR LF), or empty.
  std::string problem;
};

// Reads the bytes of CHESS.LOG. An empty text is a log without a header.
LogContents readLog(std::string_view text);

struct LogReplay {
  int moves = 0;  // entries with a move, all replayed
  // Every position the replay can end in (a promotion's piece is not
  // logged, so each piece it can be is followed).
  std::vector<Board> ends;
  std::string problem;  // the first entry that does not fit, or empty
};

// Replays the entries that carry a move from `start` with `side` to move:
// each one must be black's exactly when black is to move, and a legal move
// in its position.
LogReplay replayLog(const std::vector<LogMoveEntry>& entries, const Board& start, int side);

}  // namespace qv::test
