#include "uci/uci_search.h"

#include <algorithm>
#include <optional>

#include "board/attacks.h"
#include "board/movegen.h"
#include "board/notation.h"
#include "uci/uci_book.h"
#include "uci/uci_info.h"

namespace qv::uci {

namespace {

// The clock of the services and the session's stop, which also ends the
// search at once (inside depth 1 too).
class ChannelHost : public SearchHost {
 public:
  ChannelHost(Clock& clock, SearchChannel& channel) : clock_(clock), channel_(channel) {}
  double clock() override { return clock_.monotonicSeconds(); }
  bool stopRequested() override { return channel_.stopRequested(); }
  bool abortRequested() override { return channel_.stopRequested(); }

 private:
  Clock& clock_;
  SearchChannel& channel_;
};

// Sends an info line for each best-line change and completed iteration, and
// keeps the last ones for the final line.
class InfoObserver : public SearchObserver {
 public:
  InfoObserver(SearchChannel& channel, const Engine& engine, SearchHost& host,
               const UciPosition& root, double startTime)
      : channel_(channel), engine_(engine), host_(host), root_(root), startTime_(startTime) {}

  void bestLineChanged(const BestLineReport& report) override {
    last_ = show(report.depth, report.score, report.line, engine_.evalState().nodeCount);
  }

  void iterationCompleted(const IterationReport& report) override {
    last_ = show(report.depth, report.score, report.line, report.nodeCount);
    completed_ = last_;
  }

  // The figures of the whole search for the move it plays: the line last
  // shown for that move (the last one, or else the last completed
  // iteration's); the move alone when neither starts with it.
  std::string finalLine(const SearchResult& result) {
    const Move move = *result.move;
    SearchFigures figures;
    if (last_ && !last_->pv.empty() && last_->pv.front() == move) {
      figures = *last_;
    } else if (completed_ && !completed_->pv.empty() && completed_->pv.front() == move) {
      figures = *completed_;
    } else {
      figures.depth = std::max(1, result.searchDepth - 1);
      figures.score = result.score;
      figures.pv = {move};
    }
    figures.nodes = result.nodeCount;
    figures.seconds = host_.clock() - startTime_;
    return infoLine(figures);
  }

 private:
  SearchFigures show(int depth, int score, std::span<const Move> line, std::uint64_t nodes) {
    SearchFigures figures{depth, score, nodes, host_.clock() - startTime_,
                          playablePrefix(root_.position, root_.sideToMove, line)};
    channel_.send(infoLine(figures));
    return figures;
  }

  SearchChannel& channel_;
  const Engine& engine_;
  SearchHost& host_;
  const UciPosition& root_;
  double startTime_;
  std::optional<SearchFigures> last_;
  std::optional<SearchFigures> completed_;
};

}  // namespace

UciSearcher::UciSearcher(UciServices& services) : services_(services) {
  newGame();
}

void UciSearcher::newGame() {
  engine_ = std::make_unique<Engine>();
  book_ = BookState{};
  account_ = TimeAccount{};
}

std::string UciSearcher::search(const SearchJob& job, SearchChannel& channel) {
  Position root = job.position.position;
  const int side = job.position.sideToMove;
  MoveList legal;
  generateMoves(root, side, legal);
  if (legal.count == 0) {
    if (job.plan.infinite) channel.waitForStop();
    channel.send(isKingAttacked(root, side) ? "info depth 0 score mate 0"
                                            : "info depth 0 score cp 0");
    return "0000";
  }

  ChannelHost host(services_.clock, channel);
  if (job.options.ownBook && !job.plan.infinite) {
    const auto files = services_.bookFiles(job.options.bookPath);
    const UciBookAnswer answer = bookMoveFor(book_, *files, services_.random, root, side);
    if (!answer.problem.empty()) {
      channel.send("info string no opening book (" + answer.problem + "); searching instead");
    }
    if (answer.move) {
      if (job.plan.useTimeAccount) chargeBookMove(account_, host.clock() - job.startTime);
      const std::string move = uciMoveText(*answer.move);
      channel.send("info string book move " + move);
      return move;
    }
  }

  SearchRequest request = searchRequestForSideToMove(root, side, job.plan.limits.maxDepth);
  request.limits = job.plan.limits;
  request.searchStartTime = job.startTime;
  if (job.plan.useTimeAccount) {
    computeMoveBudget(account_);
    request.limits.timeBudget = account_.timePerMove;
  }
  InfoObserver observer(channel, *engine_, host, job.position, job.startTime);
  const SearchResult result = engine_->think(request, host, observer);
  if (job.plan.useTimeAccount) chargeSearchedMove(account_, host.clock() - job.startTime);
  // The figures are the search's own, not counting the wait for stop.
  const std::string finalLine =
      result.move ? observer.finalLine(result) : std::string("info depth 0 score cp 0");
  if (job.plan.infinite) channel.waitForStop();
  channel.send(finalLine);
  if (!result.move) return "0000";  // not reached: the position has a legal move
  return uciMoveText(*result.move);
}

}  // namespace qv::uci
