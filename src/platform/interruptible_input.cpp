/*
 * Refills the stream's buffer by waiting on the input and the signals' wake descriptor together,
 * so an arriving signal ends the wait. Interrupted calls are retried; other failures read as end
 * of stream.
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
  for (;;) {
    if (signals_.received()) return traits_type::eof();
    pollfd watched[2] = {{fd_, POLLIN, 0}, {signals_.wakeDescriptor(), POLLIN, 0}};
    if (poll(watched, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return traits_type::eof();
    }
    // Checked again after the wait, so a signal wins over bytes that became ready with it.
    if (signals_.received()) return traits_type::eof();
    if (watched[0].revents == 0) continue;
    const ssize_t got = read(fd_, buffer_.data(), buffer_.size());
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return traits_type::eof();
    setg(buffer_.data(), buffer_.data(), buffer_.data() + got);
    return traits_type::to_int_type(*gptr());
  }
}

}  // namespace qv
