// Presses, moves and releases turned into clicks and drags.
#include <gtest/gtest.h>

#include "platform/pointer_tracker.h"

namespace qv {
namespace {

// The cases fit a limit for each axis, 4 across and 3 down, not a straight distance: (104,103)
// lies 5 away and is a click, while (100,104) lies only 4 away and is a drag.
TEST(PointerTracker, AReleaseNearThePressIsAClickAndFartherADrag) {
  struct Case {
    PagePoint release;
    bool dragged;
  };
  for (const Case& c : {Case{{100, 100}, false}, Case{{104, 103}, false}, Case{{96, 97}, false},
                        Case{{105, 100}, true}, Case{{100, 104}, true}, Case{{300, 50}, true}}) {
    PointerTracker tracker;
    tracker.press({100, 100});
    const std::optional<PointerGesture> gesture = tracker.release(c.release);
    ASSERT_TRUE(gesture);
    EXPECT_EQ(*gesture, (PointerGesture{{100, 100}, c.release, c.dragged}))
        << c.release.x << "," << c.release.y;
    EXPECT_FALSE(tracker.hold());
  }
}

TEST(PointerTracker, ADragStaysADragWhenItComesBack) {
  PointerTracker tracker;
  tracker.press({10, 10});
  EXPECT_EQ(tracker.hold(), (PointerHold{{10, 10}, {10, 10}, false}));
  tracker.move({12, 11});
  EXPECT_EQ(tracker.hold(), (PointerHold{{10, 10}, {12, 11}, false}));
  // Moving 30 across sets the dragged flag, and it stays set: the release at (11,10) is one pixel
  // from the press but still reports a drag.
  tracker.move({40, 10});
  EXPECT_EQ(tracker.hold(), (PointerHold{{10, 10}, {40, 10}, true}));
  EXPECT_EQ(tracker.release({11, 10}), (PointerGesture{{10, 10}, {11, 10}, true}));
}

TEST(PointerTracker, FollowsOnePointerAndForgetsACancelledPress) {
  PointerTracker tracker;
  EXPECT_FALSE(tracker.release({5, 5}));  // nothing held
  tracker.move({5, 5});
  EXPECT_FALSE(tracker.hold());
  tracker.press({10, 10}, 1);
  tracker.press({200, 200}, 2);  // a second finger
  tracker.move({300, 300}, 2);
  // While pointer 1 is held, the press, move and release of pointer 2 have no effect: they yield
  // no gesture and leave the hold at (10,10).
  EXPECT_FALSE(tracker.release({300, 300}, 2));
  EXPECT_EQ(tracker.hold(), (PointerHold{{10, 10}, {10, 10}, false}));
  tracker.cancel();
  EXPECT_FALSE(tracker.hold());
  // The cancel dropped the press, so even the pointer that made it gets no gesture from its later
  // release.
  EXPECT_FALSE(tracker.release({10, 10}, 1));
}

}  // namespace
}  // namespace qv
