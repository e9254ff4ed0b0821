/*
 * Runs an engine as a child process and trades lines of text with it over two pipes. The
 * constructor returns once the child's exec has succeeded, or throws. After that send writes to
 * the child's input, and readLine cuts its output into lines, keeping what is left over in buffer_
 * for the next call.
 */
#include "match/engine_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace qv::bench {

EngineProcess::EngineProcess(const std::string& command, const std::vector<std::string>& args) {
  int toChild[2];
  int fromChild[2];
  int failure[2];  // the child's exec error, if any; closed by a successful exec
  // Engines are started from several threads: without O_CLOEXEC another engine could inherit these
  // ends and keep this one's input from reaching end of file.
  if (::pipe2(toChild, O_CLOEXEC) != 0 || ::pipe2(fromChild, O_CLOEXEC) != 0 ||
      ::pipe2(failure, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe failed");
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(command.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    ::dup2(toChild[0], 0);
    ::dup2(fromChild[1], 1);
    const int devnull = ::open("/dev/null", O_WRONLY);
    if (devnull >= 0) ::dup2(devnull, 2);
    ::execvp(command.c_str(), argv.data());
    const int error = errno;
    if (::write(failure[1], &error, sizeof error) < 0) {
      // Nothing more can be said.
    }
    ::_exit(127);
  }
  ::close(toChild[0]);
  ::close(fromChild[1]);
  ::close(failure[1]);
  in_ = toChild[1];
  out_ = fromChild[0];
  int error = 0;
  ssize_t n;
  // A successful exec closes the child's write end, so the read gives 0 bytes; a failed one sends
  // its errno. The parent's own copy had to be closed first, or the end of file would never come.
  while ((n = ::read(failure[0], &error, sizeof error)) < 0 && errno == EINTR) {
  }
  ::close(failure[0]);
  if (n == static_cast<ssize_t>(sizeof error)) {
    ::waitpid(pid_, nullptr, 0);
    ::close(in_);
    ::close(out_);
    throw std::runtime_error(command + ": cannot be started (" + std::strerror(error) + ")");
  }
}

EngineProcess::~EngineProcess() {
  send("quit");
  ::close(in_);
  for (int i = 0; i < 20 && ::waitpid(pid_, nullptr, WNOHANG) == 0; ++i) ::usleep(50000);
  // A child already reaped in the loop makes this call return -1, not 0, so the kill is for one
  // still running after 20 waits of 50 ms.
  if (::waitpid(pid_, nullptr, WNOHANG) == 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  ::close(out_);
}

void EngineProcess::send(const std::string& line) {
  const std::string text = line + "\n";
  if (::write(in_, text.data(), text.size()) < 0) {
    // The engine is gone; the next read reports it.
  }
}

std::optional<std::string> EngineProcess::readLine(Clock::time_point deadline) {
  for (;;) {
    if (const auto end = buffer_.find('\n'); end != std::string::npos) {
      std::string line = buffer_.substr(0, end);
      buffer_.erase(0, end + 1);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      return line;
    }
    // Tested after the buffer, so complete lines that came before the end of output are still
    // handed out; a last piece without a newline is not.
    if (closed_) return std::nullopt;
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return std::nullopt;
    pollfd p{out_, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(std::min<long long>(left, 60000))) <= 0) continue;
    char chunk[4096];
    const ssize_t n = ::read(out_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      closed_ = true;
      continue;
    }
    buffer_.append(chunk, static_cast<std::size_t>(n));
  }
}

std::optional<std::string> EngineProcess::waitFor(const std::string& prefix,
                                                  Clock::time_point deadline) {
  while (auto line = readLine(deadline)) {
    if (line->rfind(prefix, 0) == 0) return line;
  }
  return std::nullopt;
}

}  // namespace qv::bench
