#include "platform/exit_signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <istream>
#include <sstream>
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
  body();
  sigaction(signal, &before, nullptr);
}

TEST(ExitSignals, EachSignalIsRecordedAndTheHandlersBeforeComeBack) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    withDisposition(signal, SIG_DFL, [signal] {
      {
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

TEST(ExitSignals, AWaitingReadOfTheInputEndsWhenASignalArrives) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const ExitSignals signals;
  InterruptibleInput input(signals, fds[0]);
  std::istream in(&input);
  ASSERT_EQ(write(fds[1], "ab", 2), 2);
  EXPECT_EQ(in.get(), 'a');
  EXPECT_EQ(in.get(), 'b');
  // The writer stays open: without the signal the next read would wait for
  // ever.
  std::thread sender([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    kill(getpid(), SIGTERM);
  });
  EXPECT_EQ(in.get(), std::char_traits<char>::eof());
  sender.join();
  EXPECT_TRUE(signals.received());
  close(fds[0]);
  close(fds[1]);
}

TEST(ExitSignals, TheHeadlessPlatformEndsLikeTheEndOfItsInputOnASignal) {
  const ExitSignals signals;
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
