// Standard input as a stream that ends when an exit signal arrives, even while
// a read waits for the next byte (the headless mode's keys).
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

 private:
  const ExitSignals& signals_;
  int fd_;
  std::array<char, 4096> buffer_{};
};

}  // namespace qv
