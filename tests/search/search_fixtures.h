// Hosts and observers for driving a search in tests: a clock that moves on by
// a fixed step at every reading, scripted stop keys, and an observer that
// writes every event as a line of text.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "search/search_host.h"
#include "search/search_observer.h"
#include "search/search_request.h"

namespace qv::test {

// Every reading of the clock advances it by `step` seconds; stopRequested
// answers true on the calls numbered in `spaces` (counting from 1), and
// abortRequested from its call numbered `abortAt` on (0 = never).
class ScriptedHost : public SearchHost {
 public:
  explicit ScriptedHost(double step = 0.0, std::vector<int> spaces = {}, int abortAt = 0)
      : step_(step), spaces_(std::move(spaces)), abortAt_(abortAt) {}
  double clock() override {
    const double now = now_;
    now_ += step_;
    ++clockReads;
    return now;
  }
  bool stopRequested() override {
    ++keyPolls;
    for (int n : spaces_) {
      if (n == keyPolls) return true;
    }
    return false;
  }
  bool abortRequested() override {
    ++abortPolls;
    return abortAt_ != 0 && abortPolls >= abortAt_;
  }
  void setTime(double t) { now_ = t; }
  int clockReads = 0;
  int keyPolls = 0;
  int abortPolls = 0;

 private:
  double now_ = 0.0;
  double step_;
  std::vector<int> spaces_;
  int abortAt_;
};

// Writes each event as one line:
//   depth D of N first M           (depthStarted)
//   progress I of N M              (rootMoveFinished)
//   start D I of N M               (rootMoveStarted)
//   searching N                    (searching)
//   best S entry B depth D t T: M1 M2 ...   (bestLineChanged)
//   done D score S nodes N: M1 M2 ...       (iterationCompleted)
class RecordingObserver : public SearchObserver {
 public:
  void depthStarted(int depth, int rootMoveCount, const Move& firstRootMove) override;
  void rootMoveFinished(int nextIndex, int rootMoveCount, const Move& nextMove) override;
  void rootMoveStarted(int depth, int index, int rootMoveCount, const Move& move) override;
  void searching(std::uint64_t nodeCount) override;
  void bestLineChanged(const BestLineReport& report) override;
  void iterationCompleted(const IterationReport& report) override;

  std::vector<std::string> events;
  // The events of one kind (their first word).
  std::vector<std::string> eventsOf(std::string_view kind) const;
};

// The request for the side to move of `fen` as the tools build it (both lists
// generated first), with the depth limit and time budget given.
SearchRequest requestFor(std::string_view fen, int maxDepth, double timeBudget = 0.0);

}  // namespace qv::test
