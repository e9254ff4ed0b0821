// The searcher's host: the session's stop and the hard time limit end a
// search at once, inside a depth 1 that would take half a minute.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/random_source.h"
#include "uci/uci_search.h"

namespace qv::uci {
namespace {

// Depth 1 takes some 58 million evaluations here.
const std::vector<std::string_view> kLongDepthOne = {
    "fen", "r1b1kb1r/1n1q1n2/pppppppp/PPPPPPPP/8/8/8/R1BQKBNR", "w", "-", "-", "0", "1"};

// Stop arrives at the channel's poll numbered `stopAt` (0 = never).
class ScriptedChannel : public SearchChannel {
 public:
  explicit ScriptedChannel(int stopAt) : stopAt_(stopAt) {}
  void send(const std::string& line) override { lines.push_back(line); }
  bool stopRequested() override { return stopAt_ != 0 && ++polls >= stopAt_; }
  void waitForStop() override {}
  std::optional<double> ponderhitTime() override { return 0.0; }
  void waitForPonderEnd() override {}
  std::vector<std::string> lines;
  int polls = 0;

 private:
  int stopAt_;
};

SearchJob jobFor(const GoParameters& go, Clock& clock) {
  std::vector<std::string> messages;
  SearchJob job = searchJobFor(go, *readPositionCommand(kLongDepthOne, messages), UciOptions{},
                               clock.monotonicSeconds(), messages);
  job.options.ownBook = false;
  return job;
}

TEST(UciSearcher, StopAndTheHardTimeLimitEndALongDepthOne) {
  ManualClock clock;
  ClockSeededRandom random(clock);
  UciServices services{clock, random, nullptr};
  UciSearcher searcher(services);
  {
    // go infinite, then stop: the second poll of the channel sees it (the
    // first is the stop test before the first sweep).
    GoParameters go;
    go.infinite = true;
    ScriptedChannel channel(2);
    EXPECT_EQ(searcher.search(jobFor(go, clock), channel), "a5b6");
    EXPECT_EQ(searcher.engine().evalState().nodeCount, kAbortPollInterval);
  }
  {
    // go movetime 100 on a clock that moves on 30 ms at every reading.
    clock.setStepPerRead(0.03);
    GoParameters go;
    go.moveTime = 100;
    ScriptedChannel channel(0);
    EXPECT_EQ(searcher.search(jobFor(go, clock), channel), "a5b6");
    EXPECT_LE(searcher.engine().evalState().nodeCount, 5 * kAbortPollInterval);
    EXPECT_EQ(channel.lines.back().rfind("info depth 1 ", 0), 0u) << channel.lines.back();
  }
}

}  // namespace
}  // namespace qv::uci
