// SIGTERM, SIGINT and SIGHUP, caught while an ExitSignals object lives: the
// handler only records that one arrived and wakes a pipe. The platforms read
// it at their next key read or keep-alive and end the program as a closed
// window does; a blocking read of standard input (interruptible_input.h)
// wakes on the pipe.
#pragma once

namespace qv {

class ExitSignals {
 public:
  // Installs the handlers (one object at a time), except for a signal that
  // is ignored already (as under nohup); the destructor puts back the ones
  // before.
  ExitSignals();
  ~ExitSignals();
  ExitSignals(const ExitSignals&) = delete;
  ExitSignals& operator=(const ExitSignals&) = delete;

  // Whether one of the signals has arrived since the object was made.
  bool received() const;
  // A descriptor that becomes readable when one arrives, for poll().
  int wakeDescriptor() const;
};

}  // namespace qv
