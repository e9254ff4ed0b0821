// An engine of a match: a child process with its standard input and output
// on pipes, spoken to one line at a time.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace qv::bench {

using Clock = std::chrono::steady_clock;

class EngineProcess {
 public:
  // Starts `command` (looked up on PATH when it has no slash) with its
  // arguments; its standard error goes to /dev/null. Throws
  // std::runtime_error when it cannot be started.
  EngineProcess(const std::string& command, const std::vector<std::string>& args);
  // Says "quit", closes its input and waits a second for it to end, then
  // kills it.
  ~EngineProcess();
  EngineProcess(const EngineProcess&) = delete;
  EngineProcess& operator=(const EngineProcess&) = delete;

  void send(const std::string& line);
  // The next line, or nothing when none comes before the deadline or the
  // process has closed its output (then closed() is true).
  std::optional<std::string> readLine(Clock::time_point deadline);
  // Reads until a line starts with `prefix`; that line, or nothing.
  std::optional<std::string> waitFor(const std::string& prefix, Clock::time_point deadline);
  bool closed() const { return closed_; }

 private:
  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  bool closed_ = false;
  std::string buffer_;
};

}  // namespace qv::bench
