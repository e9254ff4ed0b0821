/*
 * Turns search callbacks into text that tests can compare, and FEN strings into search requests.
 * The observer methods append to one shared vector in call order, so the sequence of events can be
 * checked as well as their content. Nothing here empties that vector, so an observer reused for a
 * second search keeps the first one's events.
 */
#include "search/search_fixtures.h"

#include <gtest/gtest.h>

#include <sstream>

#include "board/attacks.h"
#include "board/fen.h"
#include "board/movegen.h"
#include "board/notation.h"

namespace qv::test {

namespace {

// Puts a space before each move, so the text follows the caller's colon directly; an empty line
// adds nothing.
std::string lineText(std::span<const Move> line) {
  std::string text;
  for (const Move& m : line) {
    text.push_back(' ');
    text.append(uciMoveText(m));
  }
  return text;
}

}  // namespace

void RecordingObserver::depthStarted(int depth, int rootMoveCount, const Move& firstRootMove) {
  std::ostringstream s;
  s << "depth " << depth << " of " << rootMoveCount << " first " << uciMoveText(firstRootMove);
  events.push_back(s.str());
}

void RecordingObserver::rootMoveFinished(int nextIndex, int rootMoveCount, const Move& nextMove) {
  std::ostringstream s;
  s << "progress " << nextIndex << " of " << rootMoveCount << " " << uciMoveText(nextMove);
  events.push_back(s.str());
}

void RecordingObserver::rootMoveStarted(int depth, int index, int rootMoveCount, const Move& move) {
  std::ostringstream s;
  s << "start " << depth << " " << index << " of " << rootMoveCount << " " << uciMoveText(move);
  events.push_back(s.str());
}

void RecordingObserver::searching(std::uint64_t nodeCount) {
  events.push_back("searching " + std::to_string(nodeCount));
}

void RecordingObserver::bestLineChanged(const BestLineReport& r) {
  std::ostringstream s;
  // Default stream formatting drops trailing zeros: 2.0 seconds reads "t 2:", 0.5 reads "t 0.5:".
  s << "best " << r.score << " entry " << r.bestIndex << " depth " << r.depth << " t "
    << r.elapsedSeconds << ":" << lineText(r.line);
  events.push_back(s.str());
}

void RecordingObserver::iterationCompleted(const IterationReport& r) {
  std::ostringstream s;
  s << "done " << r.depth << " score " << r.score << " nodes " << r.nodeCount << ":"
    << lineText(r.line);
  events.push_back(s.str());
}

std::vector<std::string> RecordingObserver::eventsOf(std::string_view kind) const {
  std::vector<std::string> out;
  for (const std::string& e : events) {
    // The kind must be a whole first word: "start" picks "start 2 1 of 20 e2e4", but "sta" picks
    // nothing, since a letter follows it.
    if (e.compare(0, kind.size(), kind) == 0 && e.size() > kind.size() && e[kind.size()] == ' ') {
      out.push_back(e);
    }
  }
  return out;
}

SearchRequest requestFor(std::string_view fen, int maxDepth, double timeBudget) {
  std::string error;
  auto setup = positionFromFen(fen, &error);
  if (!setup) {
    // Marks the test failed without ending it, so the caller carries on with a default request.
    ADD_FAILURE() << "FEN refused: " << fen << ": " << error;
    return {};
  }
  SearchRequest request = searchRequestForSideToMove(setup->position, setup->sideToMove, maxDepth);
  request.limits.timeBudget = timeBudget;
  return request;
}

}  // namespace qv::test
