#include "uci/uci_search.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "board/notation.h"
#include "eval/piece_values.h"
#include "search/playable_line.h"
#include "uci/uci_book.h"
#include "uci/uci_info.h"
#include "uci/uci_repetition.h"
#include "uci/uci_strength.h"
#include "uci/uci_time_budget.h"

namespace qv::uci {

namespace {

// The seconds between two figure lines while a long iteration runs.
constexpr double kProgressInterval = 1.0;

// The session's stop, and the clock the engine's time rule reads: the real
// one, except that for go ponder it stands still at the go until ponderhit
// and then runs on from there, so that the limits count from the ponderhit.
class ChannelHost : public SearchHost {
 public:
  ChannelHost(Clock& clock, SearchChannel& channel, const SearchJob& job)
      : clock_(clock), channel_(channel), ponder_(job.plan.ponder), startTime_(job.startTime) {}
  double clock() override {
    const double now = clock_.monotonicSeconds();
    if (!ponder_) return now;
    const auto hit = channel_.ponderhitTime();
    return hit ? startTime_ + (now - std::max(*hit, startTime_)) : startTime_;
  }
  bool stopRequested() override { return channel_.stopRequested(); }
  bool abortRequested() override { return channel_.stopRequested(); }

 private:
  Clock& clock_;
  SearchChannel& channel_;
  bool ponder_;
  double startTime_;
};

// A root move's score as a search left it, with the figures of its line
// when the score is its own.
struct KnownMove {
  RootMoveScore score;
  SearchFigures figures;
};

// The root moves' scores of the iteration a search's move comes from.
struct RootKnowledge {
  int depth = 0;
  std::vector<KnownMove> moves;  // those searched in that iteration
};

std::vector<RootMoveScore> scoresOf(const RootKnowledge& known) {
  std::vector<RootMoveScore> scores;
  for (const KnownMove& k : known.moves) scores.push_back(k.score);
  return scores;
}

// Sends the progress lines (the root move being searched, the figures while
// a long iteration runs) and, unless told otherwise, an info line for each
// best-line change and completed iteration; keeps the last ones for the
// final line.
class InfoObserver : public SearchObserver {
 public:
  InfoObserver(SearchChannel& channel, const Engine& engine, Clock& clock, const SearchRoot& root,
               double startTime, bool showLines)
      : channel_(channel),
        engine_(engine),
        clock_(clock),
        root_(root),
        startTime_(startTime),
        showLines_(showLines),
        lastFigures_(startTime) {}

  // Another search of the same go starts, after `earlierNodes` evaluations.
  void startAnother(std::uint64_t earlierNodes) {
    earlierNodes_ = earlierNodes;
    last_.reset();
    completed_.reset();
    depthOne_.moves.clear();
    iteration_.moves.clear();
    completedIteration_.moves.clear();
  }

  // Depth 1 is complete (every root move has its own score, in the order
  // of the list now sorted by them), or a deeper iteration starts.
  void depthStarted(int depth, int rootMoveCount, const Move& /*firstRootMove*/) override {
    const WalkTables& walk = engine_.walk();
    if (depth == 2) {
      depthOne_ = RootKnowledge{1, {}};
      for (int k = 1; k <= rootMoveCount; ++k) {
        const Move& move = walk.plyMoves[1][k];
        // Its matePlies are found only if it is played (avoidRepetition).
        SearchFigures line{1, walk.rootScores[k], 0, 0.0, {move}};
        depthOne_.moves.push_back(KnownMove{{move, walk.rootScores[k], true}, line});
      }
    }
    iteration_ = RootKnowledge{depth, {}};
  }

  void rootMoveStarted(int depth, int index, int /*rootMoveCount*/, const Move& move) override {
    channel_.send(currentMoveLine(depth, move, index));
  }

  void searching(std::uint64_t nodeCount) override {
    if (clock_.monotonicSeconds() - lastFigures_ < kProgressInterval) return;
    send(progressLine(earlierNodes_ + nodeCount, elapsed()));
  }

  // The lines of a finished root move, and of every root move at depth 1,
  // are sent as they come. During the first root move of a deeper iteration
  // the root's score runs with its subtree: it is sent as an upper bound
  // while it is one and no mate, else not at all, and the move's line once
  // it is finished.
  void bestLineChanged(const BestLineReport& report) override {
    if (!showLines_) return;
    if (report.bound == ScoreBound::kExact) {
      last_ = show(report.depth, report.score, report.line, engine_.evalState().nodeCount);
    } else if (report.bound == ScoreBound::kUpper && std::abs(report.score) <= kMateThreshold) {
      SearchFigures shown =
          figures(report.depth, report.score, report.line, engine_.evalState().nodeCount);
      shown.upperBound = true;
      send(infoLine(shown));
    }
  }

  // A root move of depth 2 or more is finished: it has its own score when
  // it is the best so far (the first one always), else it scores at most
  // the best one's.
  void rootMoveFinished(int nextIndex, int /*rootMoveCount*/, const Move& /*nextMove*/) override {
    const WalkTables& walk = engine_.walk();
    const int depth = engine_.state().searchDepth;
    const int finished = nextIndex - 1;
    const std::span<const Move> line(walk.bestLines[1].data() + 1, static_cast<std::size_t>(depth));
    const std::uint64_t nodes = engine_.evalState().nodeCount;
    KnownMove known{{walk.plyMoves[1][finished], walk.nodeScore[1], false}, {}};
    if (walk.nodeBestIndex[1] == finished) {
      known.score.exact = true;
      known.figures = figures(depth, walk.nodeScore[1], line, nodes);
    }
    iteration_.moves.push_back(known);
    // The first root move's score, which its lines ran towards, is now its own.
    if (showLines_ && finished == 1) {
      last_ = known.figures;
      send(infoLine(known.figures));
    }
  }

  void iterationCompleted(const IterationReport& report) override {
    if (report.depth >= 2) completedIteration_ = iteration_;
    completed_ = figures(report.depth, report.score, report.line, report.nodeCount);
    if (!showLines_) return;
    send(infoLine(*completed_));
    last_ = completed_;
  }

  // The figures of the whole search for the move it plays: the line last
  // shown for that move (the last one, or else the last completed
  // iteration's); the move alone when neither starts with it.
  SearchFigures finalFigures(const SearchResult& result) {
    const Move move = *result.move;
    SearchFigures final;
    if (last_ && !last_->pv.empty() && last_->pv.front() == move) {
      final = *last_;
    } else if (completed_ && !completed_->pv.empty() && completed_->pv.front() == move) {
      final = *completed_;
    } else {
      final.depth = std::max(1, result.searchDepth - 1);
      final.score = result.score;
      final.pv = {move};
    }
    final.nodes = earlierNodes_ + result.nodeCount;
    final.seconds = elapsed();
    return final;
  }

  // The root moves' scores where the move `result` plays comes from: depth
  // 1's after an end during depth 2 without a mate found there (or after
  // depth 1 alone), else the deepest iteration with a finished root move.
  // None when depth 1 was not complete.
  std::optional<RootKnowledge> knowledgeFor(const SearchResult& result) const {
    if (depthOne_.moves.empty()) return std::nullopt;
    const bool mateInDepthTwo = std::any_of(
        iteration_.moves.begin(), iteration_.moves.end(),
        [](const KnownMove& k) { return k.score.exact && k.score.score > kMateThreshold; });
    if (result.searchDepth <= 2 && !mateInDepthTwo) return depthOne_;
    if (!iteration_.moves.empty() && iteration_.depth == result.searchDepth) return iteration_;
    return completedIteration_;
  }

  double elapsed() { return clock_.monotonicSeconds() - startTime_; }

  // Sends a line with the search's figures (nodes, nps, time).
  void send(const std::string& line) {
    channel_.send(line);
    lastFigures_ = clock_.monotonicSeconds();
  }

 private:
  SearchFigures figures(int depth, int score, std::span<const Move> line, std::uint64_t nodes) {
    PlayableLine played = playableLine(root_, line);
    SearchFigures shown{depth, score, earlierNodes_ + nodes, elapsed(), std::move(played.moves)};
    shown.matePlies = played.matePlies;
    return shown;
  }

  SearchFigures show(int depth, int score, std::span<const Move> line, std::uint64_t nodes) {
    const SearchFigures shown = figures(depth, score, line, nodes);
    send(infoLine(shown));
    return shown;
  }

  SearchChannel& channel_;
  const Engine& engine_;
  Clock& clock_;
  const SearchRoot& root_;
  double startTime_;
  bool showLines_;
  double lastFigures_;  // when the figures were last sent
  std::uint64_t earlierNodes_ = 0;
  std::optional<SearchFigures> last_;
  std::optional<SearchFigures> completed_;
  RootKnowledge depthOne_;            // every root move's depth-1 score
  RootKnowledge iteration_;           // the iteration being searched
  RootKnowledge completedIteration_;  // the last one completed from depth 2 on
};

}  // namespace

SearchJob searchJobFor(const GoParameters& go, const UciPosition& position,
                       const UciOptions& options, double startTime,
                       std::vector<std::string>& messages) {
  SearchJob job;
  job.position = position;
  job.root = SearchRoot(position.position, position.sideToMove);
  job.plan = planSearch(go, job.root, options, messages);
  job.options = options;
  job.startTime = startTime;
  return job;
}

struct UciSearcher::Answer {
  std::optional<Move> move;
  SearchFigures figures;  // of the final info line
  // What the search knows of the other root moves, for another choice.
  std::optional<RootKnowledge> known;
};

UciSearcher::UciSearcher(UciServices& services) : services_(services) {
  newGame();
}

void UciSearcher::newGame() {
  engine_ = std::make_unique<Engine>();
  book_ = BookState{};
  account_ = TimeAccount{};
}

std::string UciSearcher::search(const SearchJob& job, SearchChannel& channel) {
  const SearchRoot& root = job.root;
  // No answer before stop (go infinite) or before ponderhit or stop (go ponder).
  const auto holdAnswer = [&] {
    if (job.plan.infinite) channel.waitForStop();
    if (job.plan.ponder) channel.waitForPonderEnd();
  };
  if (root.legal.count == 0) {
    holdAnswer();
    channel.send(root.inCheck ? "info depth 0 score mate 0" : "info depth 0 score cp 0");
    return "0000";
  }

  ChannelHost host(services_.clock, channel, job);
  if (job.options.ownBook && !job.plan.infinite) {
    const auto files = services_.bookFiles(job.options.bookPath);
    const UciBookAnswer answer = bookMoveFor(book_, *files, services_.random, root);
    if (!answer.problem.empty()) {
      channel.send("info string no opening book (" + answer.problem + "); searching instead");
    }
    const std::vector<Move> searched = root.movesToSearch(job.plan.limits.rootMoves);
    if (answer.move &&
        std::find(searched.begin(), searched.end(), *answer.move) != searched.end()) {
      if (job.plan.ponder) channel.waitForPonderEnd();
      if (job.plan.useTimeAccount) chargeBookMove(account_, host.clock() - job.startTime);
      const std::string move = uciMoveText(*answer.move);
      channel.send("info string book move " + move);
      // GUIs take the move of a finished game from the last pv.
      SearchFigures figures;
      figures.depth = 1;
      figures.pv = {*answer.move};
      channel.send(infoLine(figures));
      return move;
    }
  }

  SearchRequest request = searchRequestFor(root, job.plan.limits.maxDepth);
  request.limits = job.plan.limits;
  request.searchStartTime = job.startTime;
  if (job.plan.useTimeAccount) {
    computeMoveBudget(account_);
    request.limits.timeBudget = account_.timePerMove;
  }
  const bool limited = job.options.limitStrength && job.options.elo < kFullStrengthElo;
  Answer answer = limited              ? searchAtLevel(job, request, host, channel)
                  : job.plan.lines > 1 ? searchLines(job, request, host, channel)
                                       : searchOneLine(job, request, host, channel);
  if (!limited && answer.move) avoidRepetition(job, request, host, channel, answer);
  if (job.plan.ponder) channel.waitForPonderEnd();
  if (job.plan.useTimeAccount) chargeSearchedMove(account_, host.clock() - job.startTime);
  if (job.plan.infinite) channel.waitForStop();
  // The figures are the search's own, not counting the wait for stop.
  channel.send(answer.move ? infoLine(answer.figures) : std::string("info depth 0 score cp 0"));
  if (!answer.move) return "0000";  // not reached: the position has a legal move
  std::string text = uciMoveText(*answer.move);
  if (job.options.ponder && answer.figures.pv.size() >= 2 && answer.figures.pv[0] == *answer.move) {
    text += " ponder " + uciMoveText(answer.figures.pv[1]);
  }
  return text;
}

UciSearcher::Answer UciSearcher::searchOneLine(const SearchJob& job, const SearchRequest& request,
                                               SearchHost& host, SearchChannel& channel) {
  InfoObserver observer(channel, *engine_, services_.clock, job.root, job.startTime, true);
  const SearchResult result = engine_->think(request, host, observer);
  Answer answer;
  answer.move = result.move;
  if (result.move) answer.figures = observer.finalFigures(result);
  answer.known = observer.knowledgeFor(result);
  return answer;
}

// Depth by depth, one search a line: line K is the best of the root moves
// the lines before it did not take. A depth whose lines are not all searched
// (stop, the time, the node limit) is left out; the move played is line 1's
// of the deepest complete depth.
UciSearcher::Answer UciSearcher::searchLines(const SearchJob& job, const SearchRequest& request,
                                             SearchHost& host, SearchChannel& channel) {
  const SearchRoot& root = job.root;
  const std::vector<Move>& wanted = request.limits.rootMoves;
  const std::vector<Move> candidates = root.movesToSearch(wanted);
  const int lines = std::min<int>(job.plan.lines, static_cast<int>(candidates.size()));
  InfoObserver observer(channel, *engine_, services_.clock, root, job.startTime, false);
  std::uint64_t nodes = 0;
  Answer answer;
  std::vector<SearchFigures> shown;  // the lines of the deepest complete depth
  for (int depth = 1; depth <= request.limits.maxDepth; ++depth) {
    std::vector<SearchFigures> found;
    std::vector<Move> taken;  // by the lines found at this depth
    for (int k = 1; k <= lines; ++k) {
      // The first search always runs: it gives the move to play.
      const std::uint64_t nodeLimit = request.limits.nodeLimit;
      if (answer.move && (channel.stopRequested() || (nodeLimit != 0 && nodes >= nodeLimit))) {
        break;
      }
      SearchRequest one = request;
      one.limits.maxDepth = depth;
      one.limits.rootMoves = root.movesToSearch(wanted, taken);
      if (nodeLimit != 0) one.limits.nodeLimit = nodeLimit - nodes;
      observer.startAnother(nodes);
      const SearchResult result = engine_->think(one, host, observer);
      nodes += result.nodeCount;
      if (!result.move) break;
      if (!answer.move) {  // whatever happens next, a move to play
        answer.move = result.move;
        answer.figures = observer.finalFigures(result);
      }
      const bool mate = std::abs(result.score) > kMateThreshold;
      if (result.searchDepth <= depth && !mate) break;  // interrupted
      SearchFigures line = observer.finalFigures(result);
      line.multiPv = k;
      found.push_back(line);
      taken.push_back(*result.move);
    }
    if (static_cast<int>(found.size()) < lines) break;
    for (const SearchFigures& line : found) observer.send(infoLine(line));
    shown = found;
    const SearchFigures& best = shown.front();
    if (job.plan.limits.mateLimit != 0 && best.score > kMateThreshold &&
        (best.matePlies + 1) / 2 <= job.plan.limits.mateLimit && best.matePlies > 0) {
      break;
    }
  }
  if (!shown.empty()) {
    answer.move = shown.front().pv.front();
    answer.figures = shown.front();
    // Each line's score is its move's own; a move in none of them scores at
    // most the last line's.
    RootKnowledge known{shown.front().depth, {}};
    for (const SearchFigures& line : shown) {
      known.moves.push_back(KnownMove{{line.pv.front(), line.score, true}, line});
    }
    for (const Move& move : candidates) {
      const auto inLine = std::find_if(shown.begin(), shown.end(), [&](const SearchFigures& line) {
        return line.pv.front() == move;
      });
      if (inLine == shown.end())
        known.moves.push_back(KnownMove{{move, shown.back().score, false}, {}});
    }
    answer.known = known;
  }
  answer.figures.nodes = nodes;
  answer.figures.seconds = observer.elapsed();
  return answer;
}

// A move that would make a position of the game stand for the third time is
// a draw the GUI gives at once. Above kAvoidRepetitionAbove it is left out
// for the best of the other moves, as far as that one beats the draw. The
// best other move comes from what the search knows when that tells it: a
// move with its own score that no other move's score or bound exceeds (a
// move refuted by the cut-offs is known only to score at most the best move
// found before it). Otherwise the other moves are searched once more, to
// the same depth, in what is left of the time.
void UciSearcher::avoidRepetition(const SearchJob& job, const SearchRequest& request,
                                  SearchHost& host, SearchChannel& channel, Answer& answer) {
  if (answer.figures.score <= kAvoidRepetitionAbove) return;
  const SearchRoot& root = job.root;
  const std::vector<Move>& wanted = request.limits.rootMoves;
  const std::vector<Move> repeating =
      movesRepeatingAThirdTime(job.position, root.movesToSearch(wanted));
  if (std::find(repeating.begin(), repeating.end(), *answer.move) == repeating.end()) return;
  const std::string move = uciMoveText(*answer.move);
  const std::vector<Move> others = root.movesToSearch(wanted, repeating);
  const auto keep = [&] {
    channel.send("info string " + move +
                 " repeats a position a third time; no other move does better than a draw");
  };
  if (others.empty()) {
    channel.send("info string every move repeats a position a third time");
    return;
  }

  const NextBest next =
      answer.known ? nextBestWithout(others, scoresOf(*answer.known)) : NextBest{};
  if (next.kind == NextBest::kKeep) return keep();
  std::optional<SearchFigures> instead;
  if (next.kind == NextBest::kPlay) {
    const auto& moves = answer.known->moves;
    instead = std::find_if(moves.begin(), moves.end(), [&](const KnownMove& k) {
                return k.score.move == next.move;
              })->figures;
    instead->matePlies = playableLine(root, instead->pv).matePlies;
  } else {
    SearchRequest again = request;
    again.limits.rootMoves = others;
    again.limits.maxDepth = std::max(1, answer.known ? answer.known->depth : answer.figures.depth);
    // The same budget again, within the hard limit and the node limit of
    // the go.
    again.searchStartTime = host.clock();
    const double spent = again.searchStartTime - job.startTime;
    if (request.limits.hardTimeLimit > 0.0) {
      again.limits.hardTimeLimit = std::max(kLeastMoveTime, request.limits.hardTimeLimit - spent);
      if (request.limits.timeBudget > 0.0) {
        again.limits.timeBudget = std::min(request.limits.timeBudget, again.limits.hardTimeLimit);
      }
    }
    if (request.limits.nodeLimit != 0) {
      const std::uint64_t used = answer.figures.nodes;
      again.limits.nodeLimit =
          request.limits.nodeLimit > used ? request.limits.nodeLimit - used : 1;
    }
    InfoObserver observer(channel, *engine_, services_.clock, root, job.startTime, false);
    observer.startAnother(answer.figures.nodes);
    const SearchResult result = engine_->think(again, host, observer);
    if (!result.move) return keep();  // not reached: the other moves are legal
    instead = observer.finalFigures(result);
    answer.figures.nodes = instead->nodes;
  }
  if (instead->score <= 0) return keep();
  channel.send("info string " + move + " would repeat a position a third time; " +
               uciMoveText(instead->pv.front()) + " instead");
  instead->nodes = answer.figures.nodes;
  instead->seconds = services_.clock.monotonicSeconds() - job.startTime;
  answer.move = instead->pv.front();
  answer.figures = *instead;
}

// A limited strength: every root move searched to the level's depth, one of
// the near-equal best played; the figures of the move played.
UciSearcher::Answer UciSearcher::searchAtLevel(const SearchJob& job, const SearchRequest& request,
                                               SearchHost& host, SearchChannel& channel) {
  const SearchRoot& root = job.root;
  // Reseeded from the clock for every move, as the book's pick is.
  services_.random.reseed();
  // A depth the go asks for caps the level's.
  StrengthLevel level = strengthLevel(job.options.elo);
  level.depth = std::min(level.depth, std::max(2, request.limits.maxDepth));
  const std::vector<Move> repeating =
      movesRepeatingAThirdTime(job.position, root.movesToSearch(request.limits.rootMoves));
  const StrengthAnswer found = searchAtStrength(*engine_, root, level, request.limits,
                                                job.startTime, host, services_.random, repeating);
  for (const Move& move : found.leftOut) {
    channel.send("info string " + uciMoveText(move) +
                 " would repeat a position a third time; left out");
  }
  Answer answer;
  answer.move = found.move;
  answer.figures.depth = level.depth;
  answer.figures.score = found.score;
  answer.figures.nodes = found.nodeCount;
  answer.figures.seconds = services_.clock.monotonicSeconds() - job.startTime;
  PlayableLine played = playableLine(root, found.line);
  answer.figures.pv = std::move(played.moves);
  answer.figures.matePlies = played.matePlies;
  return answer;
}

}  // namespace qv::uci
