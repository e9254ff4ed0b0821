#include "game/engine_display.h"

#include <cmath>
#include <vector>

#include "board/notation.h"
#include "platform/ega_palette.h"
#include "platform/number_text.h"

namespace qv {
namespace {

constexpr int kProgressRow = 7;
constexpr int kBestRow = 9;
constexpr int kMateScore = 18000;

// "<count>(<move>)  ", the end of both forms of the progress text.
std::string countAndMove(int count, const Move& move) {
  return numberText(count) + "(" + moveText(move) + ")  ";
}

}  // namespace

std::string thinkingLine(int moveNumber) {
  return "   THINKING  (" + numberText(moveNumber) + ")";
}

std::string mateText(int searchDepth) {
  const int moves = static_cast<int>(std::floor(searchDepth / 2.0 + 0.5));
  return "MATE IN " + std::to_string(moves);
}

void EngineDisplay::depthStarted(int depth, int rootMoveCount, const Move& firstRootMove) {
  screen_.setTextColor(color::kLightRed);
  screen_.locate(kProgressRow, 52);
  // Two digits would run into column 60, which the root move's text
  // overwrites: they go without the number's leading blank.
  std::string number = numberText(depth);
  if (depth >= 10) number.erase(0, 1);
  screen_.print("DEPTH=" + number);
  screen_.setTextColor(color::kLightGreen);
  screen_.locate(kProgressRow, 60);
  screen_.print(" 1 OF " + countAndMove(rootMoveCount, firstRootMove));
}

void EngineDisplay::rootMoveFinished(int nextIndex, int rootMoveCount, const Move& nextMove) {
  screen_.setTextColor(color::kLightGreen);
  screen_.locate(kProgressRow, 60);
  screen_.print(numberText(nextIndex) + "OF" + countAndMove(rootMoveCount, nextMove));
}

void EngineDisplay::bestLineChanged(const BestLineReport& report) {
  screen_.setTextColor(color::kWhite);
  screen_.locate(11, 59);
  screen_.print(std::string(10, ' '));
  screen_.locate(kBestRow, 55);
  screen_.print("BEST:", false);
  screen_.print(formatNumber("####.##", report.score / 100.0), false);
  if (report.score > kMateScore) {
    screen_.locate(kBestRow, 52);
    screen_.print(std::string(25, ' '));
    screen_.locate(kBestRow, 55);
    screen_.print(mateText(report.depth), false);
  }
  std::string seconds = "(";
  seconds += numberText(static_cast<double>(report.elapsedSeconds));
  seconds += ") ";
  screen_.print(seconds);
  screen_.setTextColor(color::kLightBlue);
  std::vector<std::string> line;
  for (std::size_t k = 0; k < report.line.size(); ++k) {
    line.push_back(moveText(report.line[k]));
    screen_.locate(11 + static_cast<int>(k), 62);
    screen_.print(line.back());
  }
  if (log_ != nullptr && report.depth > 1) {
    log_->logProgress(moveNumber_, static_cast<long>(report.elapsedSeconds), report.score,
                      report.depth, userSide_ == kWhite, line);
  }
}

}  // namespace qv
