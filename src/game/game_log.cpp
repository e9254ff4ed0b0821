/*
 * Formats the lines of the log and hands them to the platform's files. The free functions build
 * text from their arguments alone, and the GameLog methods pass it on: writeHeader through
 * writeTextLines, the other two through appendTextLines. Number and score fields are padded on the
 * left to keep the columns aligned.
 */
#include "game/game_log.h"

#include <cstdio>
#include <cstdlib>

namespace qv {

std::string logNumberField(long value, int width) {
  const std::string digits = std::to_string(value);
  // A number too wide for its field is kept whole behind a "%" and shifts the rest of the line: at
  // width 3, 7 gets two blanks in front, while 1234 becomes %1234.
  if (static_cast<int>(digits.size()) > width) return "%" + digits;
  return std::string(static_cast<std::size_t>(width) - digits.size(), ' ') + digits;
}

std::string logScoreField(int score) {
  // The sign is written apart because integer division loses it for small scores: -45 / 100 is 0,
  // yet the text has to be -0.45, padded below to seven characters.
  char digits[32];
  std::snprintf(digits, sizeof digits, "%s%d.%02d", score < 0 ? "-" : "", std::abs(score) / 100,
                std::abs(score) % 100);
  const std::string text = digits;
  if (text.size() > 7) return "%" + text;
  return std::string(7 - text.size(), ' ') + text;
}

std::vector<std::string> logHeaderLines(const std::string& date, const std::string& time) {
  return {date + " " + time, " ", "MOVE     TIME    SCORE DEPTH LINE"};
}

std::vector<std::string> logMoveEntryLines(int moveNumber, bool blackMove,
                                           const std::string& moveText, bool fromBook) {
  std::string line = logNumberField(moveNumber, 3) + ". ";
  if (blackMove) line += " ... ";
  line += moveText;
  if (fromBook) line += " (BOOK)";
  return {" ", line, " "};
}

std::string logProgressLine(int moveNumber, long seconds, int score, int depth, bool engineBlack,
                            const std::vector<std::string>& bestLine) {
  std::string line = logNumberField(moveNumber, 3) + ".  " + logNumberField(seconds, 6) + "s  " +
                     logScoreField(score) + " (" + logNumberField(depth, 2) + ") ";
  if (engineBlack) line += " ... ";
  for (const std::string& move : bestLine) line += move + " ";
  line += " ";
  return line;
}

void GameLog::writeHeader(const std::string& date, const std::string& time) {
  files_.writeTextLines(kLogFileName, logHeaderLines(date, time));
}

void GameLog::logMoveEntry(int moveNumber, bool blackMove, const std::string& moveText,
                           bool fromBook) {
  files_.appendTextLines(kLogFileName,
                         logMoveEntryLines(moveNumber, blackMove, moveText, fromBook));
}

void GameLog::logProgress(int moveNumber, long seconds, int score, int depth, bool engineBlack,
                          const std::vector<std::string>& bestLine) {
  files_.appendTextLines(
      kLogFileName, {logProgressLine(moveNumber, seconds, score, depth, engineBlack, bestLine)});
}

}  // namespace qv
