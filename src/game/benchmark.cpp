#include "game/benchmark.h"

#include <cmath>

#include "board/attacks.h"
#include "board/movegen.h"
#include "board/position_key.h"
#include "game/game.h"
#include "page/ega_palette.h"
#include "page/number_text.h"
#include "page/page.h"
#include "ui/screen_layout.h"

namespace qv {
BenchmarkFigures benchmarkFigures(std::uint64_t nodeCount, double seconds) {
  BenchmarkFigures figures;
  figures.seconds = seconds;
  figures.nodeCount = nodeCount;
  // An engine that answered before the clock moved was not timed.
  if (seconds > 0) figures.nodesPerSecond = std::floor(static_cast<double>(nodeCount) / seconds);
  figures.benchmarkRating = std::floor(figures.nodesPerSecond * 100 / kReferenceSpeed);
  return figures;
}

void showBenchmarkFigures(TextScreen& screen, const BenchmarkFigures& figures) {
  screen.setTextColor(color::kLightCyan);
  writeAt(screen, 7, 55, " TIME = " + formatNumber("###.##", figures.seconds));
  screen.setTextColor(color::kLightRed);
  writeAt(screen, 9, 56, "NPS=" + numberText(figures.nodesPerSecond));
  screen.setTextColor(color::kLightMagenta);
  writeAt(screen, 11, 56, "BENCH MARK=" + numberText(figures.benchmarkRating) + "%");
  screen.setTextColor(color::kLightBlue);
  writeAt(screen, 13, 56, "NODES=" + numberText(static_cast<double>(figures.nodeCount)));
  screen.setTextColor(color::kLightGreen);
  writeAt(screen, 18, 56, "PRESS ANY KEY");
}

void Game::runBenchmark() {
  Page& page = platform_.page();
  // The benchmark's position and move replace the game.
  leaveGame();
  beginGame();
  reportStatus(PlayerStatus::Phase::Benchmark);
  // The squares of the position; the state row stays as the game left it
  // (no castling or en passant is possible in the position).
  setSquaresFromKey(kBenchmarkPositionKey, savedBoard_);
  restoreBoard();
  // BACK now leads back to the benchmark position, not into the game it
  // interrupted.
  startHistory(history_, savedBoard_, otherSide(control_.userSide));
  drawBoard();
  // Kept as the new game, the engine to move, before its move is logged.
  keepGame(true);
  findKings(board_);
  generateBlackMoves(board_, blackMoves_);
  generateWhiteMoves(board_, whiteMoves_);

  const std::int16_t keptTimePerMove = control_.time.timePerMove;
  control_.time.timePerMove = 32000;
  const double t0 = platform_.monotonicSeconds();
  engineTurn();
  const double t1 = platform_.monotonicSeconds();
  platform_.tone(1400, 2);
  control_.time.timePerMove = keptTimePerMove;

  clearPanel(page, 7, 20, 24);
  showBenchmarkFigures(page, benchmarkFigures(nodeCount_, t1 - t0));
  reportStatus(PlayerStatus::Phase::Prompt);
  while (platform_.readKey().empty()) {
  }
  clearPanel(page, 7, 20, 23);
}

}  // namespace qv
