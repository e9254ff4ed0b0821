// CHESS.LOG: the plain-text record of a game. Every entry is opened,
// appended whole and closed, so the file is complete on disk after each one.
#pragma once

#include <string>
#include <vector>

#include "platform/files.h"

namespace qv {

inline constexpr const char* kLogFileName = "CHESS.LOG";

// A whole number right-aligned in `width` places, or "%" and the number in
// full when it does not fit.
std::string logNumberField(long value, int width);

// score / 100 with two decimals, right-aligned in seven places.
std::string logScoreField(int score);

// The three header lines: "mm-dd-yyyy hh:mm:ss", " ", the column titles.
std::vector<std::string> logHeaderLines(const std::string& date, const std::string& time);

// The three lines of a move entry. `moveText` is empty for a pass without a
// move; black's moves carry " ... " before the move text.
std::vector<std::string> logMoveEntryLines(int moveNumber, bool blackMove,
                                           const std::string& moveText, bool fromBook);

// One progress line of a search: move number, whole seconds, the root score
// from the engine's side, the depth, and the best line.
std::string logProgressLine(int moveNumber, long seconds, int score, int depth, bool engineBlack,
                            const std::vector<std::string>& bestLine);

// Writes the lines through the file service while logging is on.
class GameLog {
 public:
  explicit GameLog(FileService& files) : files_(files) {}

  void writeHeader(const std::string& date, const std::string& time);
  void logMoveEntry(int moveNumber, bool blackMove, const std::string& moveText, bool fromBook);
  void logProgress(int moveNumber, long seconds, int score, int depth, bool engineBlack,
                   const std::vector<std::string>& bestLine);

 private:
  FileService& files_;
};

}  // namespace qv
