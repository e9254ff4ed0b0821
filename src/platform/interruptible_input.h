// Standard input as a stream that ends when an exit signal arrives, even while
// a read waits for the next byte (the headless mode's keys). Once it has
// ended it stays ended. in_avail() never waits: it reads what has arrived,
// and is -1 once the input has ended.
#pragma once

#include <array>
#include <streambuf>

#include "platform/exit_signals.h"

namespace qv {

class InterruptibleInput : public std::streambuf {
 public:
  // Reads descriptor `fd` (standard input by default) until its end or until
  // one of `signals` arrives.
  explicit InterruptibleInput(const ExitSignals& signals, int fd = 0);

 protected:
  int_type underflow() override;
  std::streamsize showmanyc() override;

 private:
  // Reads what the descriptor holds into the buffer, waiting up to
  // `timeout` milliseconds (-1: as long as it takes) for it or a signal;
  // false at the end of the input, or when nothing came in time.
  bool fill(int timeout);

  const ExitSignals& signals_;
  int fd_;
  bool ended_ = false;
  std::array<char, 4096> buffer_{};
};

}  // namespace qv
