#include "platform/exit_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <iterator>
#include <stdexcept>

namespace qv {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// What the handler may touch has to be reachable without an object: a flag
// and the pipe's two ends, set up by the one live ExitSignals.
volatile std::sig_atomic_t signalArrived = 0;
int wakePipe[2] = {-1, -1};
struct sigaction previous[std::size(kSignals)];

extern "C" void onExitSignal(int) {
  const int savedErrno = errno;
  signalArrived = 1;
  const char byte = 1;
  // A full pipe already wakes its reader.
  [[maybe_unused]] const ssize_t written = write(wakePipe[1], &byte, 1);
  errno = savedErrno;
}

}  // namespace

ExitSignals::ExitSignals() {
  if (wakePipe[0] != -1) throw std::logic_error("ExitSignals: one at a time");
  if (pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) {
    throw std::runtime_error("ExitSignals: no pipe");
  }
  signalArrived = 0;
  struct sigaction action {};
  action.sa_handler = onExitSignal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a blocking system call returns with EINTR.
  action.sa_flags = 0;
  for (std::size_t i = 0; i < std::size(kSignals); ++i) {
    sigaction(kSignals[i], nullptr, &previous[i]);
    // A signal ignored from the start stays ignored (nohup, a shell's
    // background job).
    if (previous[i].sa_handler != SIG_IGN) sigaction(kSignals[i], &action, nullptr);
  }
}

ExitSignals::~ExitSignals() {
  for (std::size_t i = 0; i < std::size(kSignals); ++i) {
    sigaction(kSignals[i], &previous[i], nullptr);
  }
  close(wakePipe[0]);
  close(wakePipe[1]);
  wakePipe[0] = wakePipe[1] = -1;
}

bool ExitSignals::received() const {
  return signalArrived != 0;
}

int ExitSignals::wakeDescriptor() const {
  return wakePipe[0];
}

}  // namespace qv
