// A session driven line by line in the test's thread, its output recorded.
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/random_source.h"
#include "uci/uci_session.h"

namespace qv::uci::test {

// Records the session's lines and lets the test wait for one.
class RecordingSink : public LineSink {
 public:
  void writeLine(const std::string& line) override;

  std::vector<std::string> lines();
  // Waits for a line starting with `prefix` from line number `from` (0 the
  // first) on; its number, or -1 after a generous bound (a hung session).
  int waitFor(std::string_view prefix, std::size_t from = 0);

 private:
  std::mutex mutex_;
  std::condition_variable added_;
  std::vector<std::string> lines_;
};

// The real clock and disk files; books are looked for in the build's
// program folder unless BookPath says otherwise.
class SessionFixture {
 public:
  SessionFixture();
  ~SessionFixture();

  // Sends the lines in order; false when one of them ended the session.
  bool send(std::initializer_list<std::string_view> lines);
  RecordingSink& out() { return sink_; }
  UciSession& session() { return *session_; }

  // The lines from `from` on that start with `prefix`.
  std::vector<std::string> linesStarting(std::string_view prefix, std::size_t from = 0);

 private:
  SystemClock clock_;
  ClockSeededRandom random_{clock_};
  RecordingSink sink_;
  std::unique_ptr<UciSession> session_;
};

// The legal moves of the position a position command sets up, in the perft
// notation.
std::vector<std::string> legalMovesAfter(std::string_view positionArguments);

}  // namespace qv::uci::test
