// The engine's turn: a book move when the book has one, otherwise a search
// under the time budget; the move made, recorded, drawn with its target
// square outlined, and logged.
#include <functional>

#include "board/make_move.h"
#include "board/notation.h"
#include "book/book_move.h"
#include "common/service_error.h"
#include "game/book_display.h"
#include "game/engine_display.h"
#include "game/game.h"
#include "game/game_record.h"
#include "game/game_search_host.h"
#include "page/ega_palette.h"
#include "page/page.h"
#include "ui/board_drawing.h"
#include "ui/screen_layout.h"

namespace qv {
namespace {

// The panel's display, and beside it the depth and root move of the search
// for the player's status.
class ReportingDisplay : public SearchObserver {
 public:
  using RootMoveSink = std::function<void(int depth, const Move& move)>;
  ReportingDisplay(EngineDisplay& display, RootMoveSink onRootMove)
      : display_(display), onRootMove_(std::move(onRootMove)) {}

  void depthStarted(int depth, int rootMoveCount, const Move& firstRootMove) override {
    display_.depthStarted(depth, rootMoveCount, firstRootMove);
  }
  void rootMoveFinished(int nextIndex, int rootMoveCount, const Move& nextMove) override {
    display_.rootMoveFinished(nextIndex, rootMoveCount, nextMove);
  }
  void rootMoveStarted(int depth, int index, int rootMoveCount, const Move& move) override {
    display_.rootMoveStarted(depth, index, rootMoveCount, move);
    onRootMove_(depth, move);
  }
  void searching(std::uint64_t nodeCount) override { display_.searching(nodeCount); }
  void bestLineChanged(const BestLineReport& report) override { display_.bestLineChanged(report); }
  void iterationCompleted(const IterationReport& report) override {
    display_.iterationCompleted(report);
  }

 private:
  EngineDisplay& display_;
  RootMoveSink onRootMove_;
};

}  // namespace

void Game::engineTurn() {
  Page& page = platform_.page();
  // Kept on purpose: texts stay until blanked here (CHECK! goes at once, rows 21 on stay).
  clearPanel(page, 5, 20, 23);
  const double searchStartTime = platform_.monotonicSeconds();
  const int engineSide = otherSide(control_.userSide);
  nodeCount_ = 0;
  // TEST's engine turn stays the benchmark for the player.
  const bool benchmark = phase_ == PlayerStatus::Phase::Benchmark;
  if (!benchmark) reportStatus(PlayerStatus::Phase::Book);

  clearBookPanel(page);
  const BookMoveChoice book = chooseBookMove(book_, platform_.files(), platform_.random(),
                                             board_.board, control_.userSide, listOf(engineSide));
  showBookChoice(page, book);
  // Kept on purpose: a pick pass that finds fewer moves ends the program.
  if (book.pickFailed) throw ServiceError(std::string(kBookPickFailed));
  if (book.bookMoveCount > 0) return playBookMove(book.move, searchStartTime);

  page.setTextColor(color::kLightGreen);
  writeAt(page, 23, 55, thinkingLine(control_.moveNumber));
  computeMoveBudget(control_.time);

  SearchRequest request;
  request.savedBoard = savedBoard_;
  request.userSide = control_.userSide;
  request.whiteMoveCount = whiteMoves_.count;
  request.blackMoveCount = blackMoves_.count;
  request.searchStartTime = searchStartTime;
  request.limits.maxDepth = 10;
  request.limits.timeBudget = control_.time.timePerMove;
  EngineDisplay display(page, control_.logEnabled ? &log_ : nullptr, control_.moveNumber,
                        control_.userSide);
  searchDepth_ = 0;
  searchingMove_.clear();
  if (!benchmark) reportStatus(PlayerStatus::Phase::Thinking);
  ReportingDisplay reporting(display, [&](int depth, const Move& move) {
    if (benchmark) return;
    searchDepth_ = depth;
    searchingMove_ = sanOf(savedBoard_, engineSide, listOf(engineSide), move);
    reportStatus(PlayerStatus::Phase::Thinking);
  });
  GameSearchHost host(platform_, control_.autoPlay);
  const SearchResult result = engine_.think(request, host, reporting);
  if (host.windowClosed()) throw ProgramExit{};
  nodeCount_ = result.nodeCount;
  if (result.move) return playSearchedMove(*result.move, searchStartTime);

  // The engine's colour has no legal move (a stalemate; a mate ends the game
  // before the engine's turn). Nothing is played, and the user takes over the
  // side to move, which can only use commands, so that no colour moves twice.
  control_.userSide = engineSide;
  control_.autoPlay = false;
}

void Game::playSearchedMove(const Move& move, double searchStartTime) {
  Page& page = platform_.page();
  restoreBoard();
  currentMove_ = move;
  appendHistory(history_, currentMove_);
  makeMove(board_, currentMove_);
  chargeSearchedMove(control_.time, platform_.monotonicSeconds() - searchStartTime);
  saveBoard();
  drawBoard();
  outlineEngineMove();
  if (control_.logEnabled) {
    log_.logMoveEntry(control_.moveNumber, control_.userSide == kWhite, moveText(currentMove_),
                      false);
  }
  clearPanel(page, 5, 7, 25);
}

void Game::playBookMove(const Move& move, double searchStartTime) {
  currentMove_ = move;
  appendHistory(history_, currentMove_);
  makeMove(board_, currentMove_);
  chargeBookMove(control_.time, platform_.monotonicSeconds() - searchStartTime);
  if (control_.logEnabled) {
    log_.logMoveEntry(control_.moveNumber, control_.userSide == kWhite, moveText(currentMove_),
                      true);
  }
  saveBoard();
  drawBoard();
  outlineEngineMove();
}

}  // namespace qv
