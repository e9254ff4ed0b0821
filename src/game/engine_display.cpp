#include "game/engine_display.h"

#include <cmath>
#include <vector>

#include "board/notation.h"
#include "page/ega_palette.h"
#include "page/number_text.h"
#include "ui/screen_layout.h"

namespace qv {
namespace {

constexpr int kProgressRow = 7;
constexpr int kBestRow = 9;
constexpr int kMateScore = 18000;

// "<count>(<move>)  ", the end of both forms of the progress text.
std::string countAndMove(int count, const Move& move) {
  // The two trailing blanks wipe up to two characters left over from a longer text at the same
  // place.
  return numberText(count) + "(" + moveText(move) + ")  ";
}

}  // namespace

std::string thinkingLine(int moveNumber) {
  return "   THINKING  (" + numberText(moveNumber) + ")";
}

std::string mateText(int searchDepth) {
  // Kept on purpose: n comes from the depth, not from the line.
  const int moves = static_cast<int>(std::floor(searchDepth / 2.0 + 0.5));
  return "MATE IN " + std::to_string(moves);
}

void EngineDisplay::depthStarted(int depth, int rootMoveCount, const Move& firstRootMove) {
  screen_.setTextColor(color::kLightRed);
  // Two digits would run into column 60, which the root move's text
  // overwrites: they go without the number's leading blank.
  std::string number = numberText(depth);
  if (depth >= 10) number.erase(0, 1);
  writeAt(screen_, kProgressRow, 52, "DEPTH=" + number);
  screen_.setTextColor(color::kLightGreen);
  writeAt(screen_, kProgressRow, 60, " 1 OF " + countAndMove(rootMoveCount, firstRootMove));
}

void EngineDisplay::rootMoveFinished(int nextIndex, int rootMoveCount, const Move& nextMove) {
  screen_.setTextColor(color::kLightGreen);
  writeAt(screen_, kProgressRow, 60,
          numberText(nextIndex) + "OF" + countAndMove(rootMoveCount, nextMove));
}

void EngineDisplay::bestLineChanged(const BestLineReport& report) {
  screen_.setTextColor(color::kWhite);
  writeAt(screen_, 11, 59, std::string(10, ' '));
  writeAt(screen_, kBestRow, 55, "BEST:", false);
  screen_.print(formatNumber("####.##", report.score / 100.0), false);
  // A mate replaces the score just printed: 25 blanks clear columns 52 to 76 before the text goes
  // in at column 55. A score of exactly 18000 still shows as a number.
  if (report.score > kMateScore) {
    writeAt(screen_, kBestRow, 52, std::string(25, ' '));
    writeAt(screen_, kBestRow, 55, mateText(report.depth), false);
  }
  std::string seconds = "(";
  seconds += numberText(static_cast<double>(report.elapsedSeconds));
  seconds += ") ";
  screen_.print(seconds);
  screen_.setTextColor(color::kLightBlue);
  std::vector<std::string> line;
  for (std::size_t k = 0; k < report.line.size(); ++k) {
    line.push_back(moveText(report.line[k]));
    writeAt(screen_, 11 + static_cast<int>(k), 62, line.back());
  }
  // Kept on purpose: depth 1 is shown but never logged.
  if (log_ != nullptr && report.depth > 1) {
    log_->logProgress(moveNumber_, static_cast<long>(report.elapsedSeconds), report.score,
                      report.depth, userSide_ == kWhite, line);
  }
}

}  // namespace qv
