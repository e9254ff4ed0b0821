/*
 * Drives HeadlessPlatform through its scripted inputs and checks what comes out. Keys, clicks and
 * drags share one ordered queue, while keys for the search wait in a separate one; a key stream is
 * read once the queued keys are used up, and ProgramExit marks the end. Time comes from a clock
 * that tests move by hand, and the random numbers are seeded from it, so runs repeat exactly.
 * InputQueue and ManualClock are also tested on their own.
 */
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "common/service_error.h"
#include "platform/headless_platform.h"
#include "platform/input_queue.h"
#include "platform/keys.h"

namespace qv {
namespace {

TEST(HeadlessPlatform, ScriptedKeysComeInOrderThenTheInputEnds) {
  HeadlessPlatform platform;
  platform.queueKeys("e2");
  platform.queueKey("");
  platform.queueKey(key::extended(key::kF1));
  platform.queueSearchKey(" ");
  // queueKeys splits its text into single keys and queueKey adds one whole: e, 2, the empty key
  // and F1 make 4, with the search key left out of the count.
  EXPECT_EQ(platform.pendingKeys(), 4u);
  EXPECT_EQ(platform.readKey(), "e");
  EXPECT_EQ(platform.readKeyDuringSearch(), " ");  // only the search's own keys
  EXPECT_EQ(platform.readKeyDuringSearch(), "");
  EXPECT_EQ(platform.readKey(), "2");
  EXPECT_EQ(platform.readKey(), "");  // one poll with nothing pending
  // The length is given because the text starts with a NUL, at which a plain literal would end and
  // compare as empty.
  EXPECT_EQ(platform.readKey(), std::string("\0;", 2));
  EXPECT_THROW(platform.readKey(), ProgramExit);
  EXPECT_THROW(platform.readKey(), ProgramExit);
}

TEST(HeadlessPlatform, ClicksAndDragsComeInTheirPlaceAmongTheKeys) {
  HeadlessPlatform platform;
  platform.queueKeys("a");
  platform.queueClick({10, 20});
  platform.queueDrag({30, 40}, {35, 80});
  platform.queueKeys("b");
  platform.queueClick({50, 60});
  platform.queueKeys("c");
  platform.queueClick({70, 80});
  EXPECT_EQ(platform.readPointer(), std::nullopt);  // a key stands first
  EXPECT_EQ(platform.readKey(), "a");
  EXPECT_EQ(platform.readPointer(), clickAt({10, 20}));
  EXPECT_EQ(platform.readKey(), "b");  // a key read drops the clicks and drags before it
  EXPECT_EQ(platform.readKeyDuringSearch(), "");
  // Left are the click at (50, 60), c and the click at (70, 80): reading b dropped the drag, and
  // the search read took nothing from this queue.
  EXPECT_EQ(platform.pendingKeys(), 3u);
  EXPECT_EQ(platform.readPointer(), clickAt({50, 60}));
  EXPECT_EQ(platform.readKey(), "c");
  EXPECT_THROW(platform.readKey(), ProgramExit);  // the last click goes, then the input ends
  EXPECT_EQ(platform.readPointer(), std::nullopt);

  // Input queued after the end has been reported is still delivered.
  platform.queueDrag({30, 40}, {35, 80});
  EXPECT_EQ(platform.readPointer(), (PointerGesture{{30, 40}, {35, 80}, true}));
}

TEST(InputQueue, ABoundedQueueDropsWhatArrivesWhenFull) {
  // Keys and clicks share the limit of 2: a and the first click fill the queue, so b and the
  // second click are lost and the older entries stay.
  InputQueue queue(2);
  queue.pushKey("a");
  queue.pushClick({1, 2});
  queue.pushKey("b");
  queue.pushClick({3, 4});
  EXPECT_EQ(queue.size(), 2u);
  EXPECT_EQ(queue.takePointer(), std::nullopt);
  EXPECT_EQ(queue.takeKey(), "a");
  // Unlike the platform's readKey, takeKey does not drop a click to reach a later key.
  EXPECT_EQ(queue.takeKey(), std::nullopt);  // a click stands first and stays
  EXPECT_EQ(queue.takePointer(), clickAt({1, 2}));
  EXPECT_TRUE(queue.empty());
}

TEST(HeadlessPlatform, StreamBytesAreKeysWithLineEndsAsEnter) {
  std::istringstream in(
      "ab\r\nc\n\rd\x1b\x08\x7F"
      "\r\r");
  HeadlessPlatform platform;
  platform.queueKey("x");
  platform.setKeyStream(in);
  std::vector<std::string> keys;
  try {
    for (;;) keys.push_back(platform.readKey());
  } catch (const ProgramExit&) {
  }
  // The queued x comes before the stream. CR LF gives one Enter, but LF CR gives two, as does CR
  // CR; the bytes 0x08 and 0x7F both arrive as backspace.
  EXPECT_EQ(keys, (std::vector<std::string>{"x", "a", "b", "\r", "c", "\r", "\r", "d", "\x1b", "\b",
                                            "\b", "\r", "\r"}));
  EXPECT_EQ(platform.readKeyDuringSearch(), "");  // never from the stream
}

TEST(HeadlessPlatform, TonesAndBeepsAreRecorded) {
  HeadlessPlatform platform;
  platform.tone(1500, 2);
  platform.beep();
  platform.tone(500, 5);
  // A beep goes into the same list in its turn, told apart from a tone by the true in its last
  // field.
  EXPECT_EQ(platform.tones(),
            (std::vector<ToneRecord>{{1500, 2, false}, {800, 4.55, true}, {500, 5, false}}));
  platform.clearTones();
  EXPECT_TRUE(platform.tones().empty());
}

TEST(HeadlessPlatform, TheTestsClockMovesOnlyWhenTold) {
  HeadlessPlatform platform;
  ManualClock& clock = platform.clock();
  // Noon: 12 * 3600 = 43200.
  EXPECT_EQ(platform.secondsSinceMidnight(), 43200);
  EXPECT_EQ(platform.dateText(), "01-01-2000");
  EXPECT_EQ(platform.timeText(), "12:00:00");
  const double start = platform.monotonicSeconds();
  clock.advance(2.345);
  EXPECT_DOUBLE_EQ(platform.secondsSinceMidnight(), 43202.34);  // hundredths
  // The monotonic reading keeps the full 2.345 that the time of day shows only to hundredths.
  EXPECT_DOUBLE_EQ(platform.monotonicSeconds() - start, 2.345);
  clock.setTime(86399.6);
  EXPECT_EQ(platform.timeText(), "00:00:00");  // rounded to the nearest second
  EXPECT_EQ(platform.dateText(), "01-01-2000");
  clock.advance(0.5);
  // 86399.6 + 0.5 = 86400.1, which passes midnight and leaves 0.1 on the next date. The text above
  // had already rounded up to midnight without moving the date.
  EXPECT_DOUBLE_EQ(platform.secondsSinceMidnight(), 0.1);
  EXPECT_EQ(platform.dateText(), "01-02-2000");
  clock.setTime(0.05);  // earlier in the day: the next day, never back
  EXPECT_EQ(platform.dateText(), "01-03-2000");
  // From noon on the 1st to just after midnight on the 3rd is more than one day, so setting an
  // earlier time still moves this reading forward.
  EXPECT_GT(platform.monotonicSeconds(), start + 86400);

  ManualClock stepping(100, 12, 31, 1999);
  stepping.setStepPerRead(0.25);
  // The step is added after a read, so the first read gives the starting time itself.
  EXPECT_EQ(stepping.secondsSinceMidnight(), 100);
  EXPECT_EQ(stepping.secondsSinceMidnight(), 100.25);
  EXPECT_EQ(stepping.dateText(), "12-31-1999");
}

TEST(HeadlessPlatform, TheRealClockReadsTheTimeOfDay) {
  // The real time can't be known beforehand, so only ranges and text shapes are checked.
  HeadlessPlatform platform(nullptr, HeadlessOptions{.realClock = true});
  const double now = platform.secondsSinceMidnight();
  EXPECT_GE(now, 0);
  EXPECT_LT(now, 86400);
  EXPECT_EQ(platform.timeText().size(), 8u);
  EXPECT_EQ(platform.dateText().size(), 10u);
  EXPECT_EQ(platform.dateText()[2], '-');
}

TEST(HeadlessPlatform, RandomNumbersFollowTheReseedTimeUnlessScripted) {
  HeadlessPlatform platform;
  platform.random().reseed();
  std::vector<double> first;
  for (int i = 0; i < 50; ++i) first.push_back(platform.random().next());
  // The clock has not moved, so the same seed and the same 50 numbers come back.
  platform.random().reseed();
  std::vector<double> again;
  for (int i = 0; i < 50; ++i) again.push_back(platform.random().next());
  EXPECT_EQ(first, again);
  EXPECT_GT(std::set<double>(first.begin(), first.end()).size(), 45u);
  for (const double value : first) {
    EXPECT_GE(value, 0);
    EXPECT_LT(value, 1);
  }
  // One hundredth of a second is enough to give another sequence.
  platform.clock().advance(0.01);
  platform.random().reseed();
  EXPECT_NE(platform.random().next(), first[0]);

  platform.scriptRandom({0.25, 0.75});
  EXPECT_EQ(platform.random().next(), 0.25);
  EXPECT_EQ(platform.random().next(), 0.75);
}

}  // namespace
}  // namespace qv
