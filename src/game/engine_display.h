// What the panel shows while the engine thinks, and the progress lines it
// writes to CHESS.LOG: the depth line and the root move being searched on
// row 7, the best score (or the mate) and the time on row 9, and the best
// line from row 11 down.
#pragma once

#include <string>

#include "game/game_log.h"
#include "page/text_screen.h"
#include "search/search_observer.h"

namespace qv {

// "   THINKING  (" + the move number + ")", on row 23 from column 55.
std::string thinkingLine(int moveNumber);

// "MATE IN" and the number of the engine's moves to the mate found at a
// search depth: depth 1 or 2 is a mate in 1, 3 or 4 in 2, and so on.
std::string mateText(int searchDepth);

class EngineDisplay : public SearchObserver {
 public:
  // Progress lines go to `log` (none when it is null) with the move number;
  // the engine plays black when userSide is white.
  EngineDisplay(TextScreen& screen, GameLog* log, int moveNumber, int userSide)
      : screen_(screen), log_(log), moveNumber_(moveNumber), userSide_(userSide) {}

  // Row 7: "DEPTH=" and the depth in light red from column 52 (depths of
  // two digits without the leading blank, so that they stay left of column
  // 60), then the first root move in light green from column 60 (" 1 OF "
  // and the count).
  void depthStarted(int depth, int rootMoveCount, const Move& firstRootMove) override;
  // Row 7 from column 60: the next root move's number, "OF", the count and
  // the move.
  void rootMoveFinished(int nextIndex, int rootMoveCount, const Move& nextMove) override;
  // Row 9 in white: "BEST:" and the score in pawns (or the mate), then the
  // whole seconds in brackets; the line in light blue from row 11, column
  // 62, one move a row. From depth 2 on, a progress line in the log.
  void bestLineChanged(const BestLineReport& report) override;

 private:
  TextScreen& screen_;
  GameLog* log_;
  int moveNumber_;
  int userSide_;
};

}  // namespace qv
