/*
 * Checks that an exit signal is turned into a recorded flag that ends reads, instead of killing
 * the process. An ExitSignals object has to be alive before a signal is raised, and its destructor
 * gives back the handlers it found. The same object is handed to the pipe input, where a signal
 * ends a blocked read, and to HeadlessPlatform, whose calls then throw ProgramExit. The last test
 * needs no signal and covers the option that turns off the record of tones.
 */
#include "platform/exit_signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <istream>
#include <sstream>
#include <string_view>
#include <thread>

#include "common/service_error.h"
#include "platform/headless_platform.h"
#include "platform/interruptible_input.h"

namespace qv {
namespace {

// Runs `body` with `signal` set to `handler`, then puts back what was there.
template <typename Body>
void withDisposition(int signal, void (*handler)(int), Body body) {
  struct sigaction before {};
  struct sigaction wanted {};
  wanted.sa_handler = handler;
  sigaction(signal, &wanted, &before);
  // A failed ASSERT inside the body returns only from the lambda, so the restoring call below
  // still runs.
  body();
  sigaction(signal, &before, nullptr);
}

TEST(ExitSignals, EachSignalIsRecordedAndTheHandlersBeforeComeBack) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    withDisposition(signal, SIG_DFL, [signal] {
      {
        // The inner block ends the object's life before the handler is looked up again. While it
        // lives it must catch the signal, because under SIG_DFL the raise would end the test
        // program.
        const ExitSignals signals;
        EXPECT_FALSE(signals.received());
        ASSERT_EQ(raise(signal), 0);
        EXPECT_TRUE(signals.received()) << signal;
      }
      struct sigaction now {};
      sigaction(signal, nullptr, &now);
      EXPECT_EQ(now.sa_handler, SIG_DFL) << signal;
    });
  }
  // As under nohup: an ignored signal stays ignored.
  withDisposition(SIGHUP, SIG_IGN, [] {
    const ExitSignals signals;
    ASSERT_EQ(raise(SIGHUP), 0);
    EXPECT_FALSE(signals.received());
  });
}

// A pipe read as the headless mode reads standard input; `write` feeds it and
// `closeWriter` ends it.
class PipeInput {
 public:
  // The members are initialised in the order they are declared, not as listed here: the pipe must
  // exist before input_ takes its read end, and input_ before in_ wraps it.
  explicit PipeInput(const ExitSignals& signals) : fds_{pipeEnds()}, input_(signals, fds_[0]) {}
  ~PipeInput() {
    ::close(fds_[0]);
    closeWriter();
  }
  std::istream& stream() { return in_; }
  void write(std::string_view bytes) {
    ASSERT_EQ(::write(fds_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  void closeWriter() {
    if (fds_[1] >= 0) ::close(fds_[1]);
    // The -1 marks the end as closed, so the destructor does not close the same number twice after
    // a test has called this itself.
    fds_[1] = -1;
  }

 private:
  static std::array<int, 2> pipeEnds() {
    std::array<int, 2> fds{-1, -1};
    // EXPECT rather than ASSERT, since ASSERT needs a function that returns void.
    EXPECT_EQ(::pipe(fds.data()), 0);
    return fds;
  }

  std::array<int, 2> fds_;
  InterruptibleInput input_;
  std::istream in_{&input_};
};

TEST(ExitSignals, AWaitingReadOfTheInputEndsWhenASignalArrives) {
  const ExitSignals signals;
  PipeInput pipe(signals);
  std::istream& in = pipe.stream();
  pipe.write("ab");
  // Taking both bytes first leaves the pipe empty, so the third get has to wait.
  EXPECT_EQ(in.get(), 'a');
  EXPECT_EQ(in.get(), 'b');
  // The writer stays open: without the signal the next read would wait for
  // ever.
  std::thread sender([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Sent to the process, not to a thread as raise would do, so either thread may run the handler
    // while the main one waits in the read.
    kill(getpid(), SIGTERM);
  });
  EXPECT_EQ(in.get(), std::char_traits<char>::eof());
  sender.join();
  EXPECT_TRUE(signals.received());
}

TEST(ExitSignals, TheEndOfTheInputIsSeenWithoutWaitingOnceNoKeyIsLeftInIt) {
  const ExitSignals signals;
  PipeInput pipe(signals);
  HeadlessPlatform platform;
  platform.setKeyStream(pipe.stream());
  EXPECT_FALSE(platform.inputEnded());  // nothing yet, and the writer is open
  pipe.write("a\r\nb");
  EXPECT_EQ(platform.readKey(), "a");
  EXPECT_EQ(platform.readKey(), "\r");
  pipe.closeWriter();
  // The LF after the CR is still in the pipe too; it is passed over and only b counts.
  EXPECT_FALSE(platform.inputEnded());  // b is still to be read
  EXPECT_EQ(platform.readKey(), "b");
  EXPECT_TRUE(platform.inputEnded());
  EXPECT_TRUE(platform.inputEnded());
  EXPECT_THROW(platform.readKey(), ProgramExit);

  // An LF that closes a CR LF pair is no key.
  PipeInput paired(signals);
  HeadlessPlatform second;
  second.setKeyStream(paired.stream());
  paired.write("c\r");
  EXPECT_EQ(second.readKey(), "c");
  EXPECT_EQ(second.readKey(), "\r");
  paired.write("\n");
  // The LF gives no key, but the writer is open and could still send one; only after the close is
  // the end certain.
  EXPECT_FALSE(second.inputEnded());
  paired.closeWriter();
  EXPECT_TRUE(second.inputEnded());
}

TEST(ExitSignals, TheHeadlessPlatformEndsLikeTheEndOfItsInputOnASignal) {
  const ExitSignals signals;
  // Three keys and the search key are still unread when the signal comes, so the throws below come
  // from the signal and not from an input that ran out.
  std::istringstream keys("e2e4");
  HeadlessPlatform platform(nullptr, HeadlessOptions{.exitSignals = &signals});
  platform.setKeyStream(keys);
  platform.queueSearchKey(" ");
  EXPECT_EQ(platform.readKey(), "e");
  platform.keepAlive();
  ASSERT_EQ(raise(SIGTERM), 0);
  EXPECT_THROW(platform.readKey(), ProgramExit);
  EXPECT_THROW(platform.readKeyDuringSearch(), ProgramExit);
  EXPECT_THROW(platform.keepAlive(), ProgramExit);
}

TEST(ExitSignals, TonesAreNotKeptUnlessAsked) {
  HeadlessPlatform platform(nullptr, HeadlessOptions{.recordTones = false});
  for (int i = 0; i < 1000; ++i) {
    platform.tone(500, 5);
    platform.beep();
  }
  EXPECT_TRUE(platform.tones().empty());
}

}  // namespace
}  // namespace qv
