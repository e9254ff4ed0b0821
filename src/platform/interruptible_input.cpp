/*
 * Makes a wait for input end on an exit signal by polling the descriptor together with the
 * signals' wake descriptor. Both stream hooks refill the buffer through fill(), and once that sets
 * ended_ nothing more is read.
 */
#include "platform/interruptible_input.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace qv {

InterruptibleInput::InterruptibleInput(const ExitSignals& signals, int fd)
    : signals_(signals), fd_(fd) {}

InterruptibleInput::int_type InterruptibleInput::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  return fill(-1) ? traits_type::to_int_type(*gptr()) : traits_type::eof();
}

std::streamsize InterruptibleInput::showmanyc() {
  if (fill(0)) return egptr() - gptr();
  return ended_ ? -1 : 0;
}

bool InterruptibleInput::fill(int timeout) {
  while (!ended_) {
    if (signals_.received()) break;
    pollfd watched[2] = {{fd_, POLLIN, 0}, {signals_.wakeDescriptor(), POLLIN, 0}};
    const int ready = poll(watched, 2, timeout);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) break;
    if (signals_.received()) break;
    // Without input, a caller that must not wait gets false while the stream stays open; a waiting
    // one polls again.
    if (watched[0].revents == 0) {
      if (timeout == 0) return false;
      continue;
    }
    const ssize_t got = read(fd_, buffer_.data(), buffer_.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && errno == EAGAIN && timeout == 0) return false;
    // A hang-up also gets here, since any event on the descriptor leads to read().
    if (got <= 0) break;
    setg(buffer_.data(), buffer_.data(), buffer_.data() + got);
    return true;
  }
  ended_ = true;
  return false;
}

}  // namespace qv
