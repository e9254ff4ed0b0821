/*
 * Checks the arithmetic behind the window and its sound without opening a window or playing a
 * tone; SDL supplies only the key codes. The layout tests follow one chain: a window size and a
 * display shape give the page's rectangle, and that rectangle turns window coordinates into page
 * pixels. The key and tone tests stand apart and compare plain return values.
 */
#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <optional>

#include "platform/keys.h"
#include "platform/tone_wave.h"
#include "platform/window_keys.h"
#include "platform/window_layout.h"

namespace qv {
namespace {

TEST(WindowLayout, ThePageFillsTheWindowInItsShapeBetweenBlackBars) {
  const DisplayShape ega = displayShape(false);
  const DisplayShape square = displayShape(true);
  struct Case {
    int width, height;
    DisplayShape shape;
    PixelRect rect;
  };
  // The first shape is 4:3, the second 640:350. In 1920x1080 the height decides: 1080 * 4 / 3 =
  // 1440 wide, and the 480 left over make two bars of 240. In 800x1000 the width decides: 600
  // high, with bars of 200. In a 1x1 window the height of 0.75 must still come out as 1.
  for (const Case& c : {
           Case{960, 720, ega, {0, 0, 960, 720}},
           Case{1920, 1080, ega, {240, 0, 1440, 1080}},
           Case{800, 1000, ega, {0, 200, 800, 600}},
           Case{1280, 700, square, {0, 0, 1280, 700}},
           Case{1280, 1000, square, {0, 150, 1280, 700}},
           Case{1, 1, ega, {0, 0, 1, 1}},
       }) {
    EXPECT_EQ(letterbox(c.width, c.height, c.shape), c.rect) << c.width << "x" << c.height;
  }
  EXPECT_EQ(letterbox(0, 600, ega), PixelRect{});
}

TEST(WindowLayout, APointInTheWindowIsAPagePixelUnlessOnTheBars) {
  struct Case {
    PixelRect page;
    double x, y;
    std::optional<PagePoint> point;
  };
  // One page pixel is 1440 / 640 = 2.25 wide here, so x 1679 gives (1679 - 240) / 2.25 = 639.6,
  // column 639, and x 1680 gives exactly 640, already off the page. On the left, 239.5 gives
  // -0.22, which would become column 0 if it were cut to an integer before the range check.
  const PixelRect wide{240, 0, 1440, 1080};  // 1920x1080, bars left and right
  for (const Case& c : {
           Case{{0, 0, 640, 350}, 0, 0, PagePoint{0, 0}},
           Case{{0, 0, 640, 350}, 639.9, 349.9, PagePoint{639, 349}},
           Case{{0, 0, 640, 350}, 640, 100, std::nullopt},
           Case{wide, 240, 0, PagePoint{0, 0}},
           Case{wide, 239.5, 500, std::nullopt},  // the left bar
           Case{wide, 1680, 500, std::nullopt},   // the right bar
           Case{wide, 1679, 1079, PagePoint{639, 349}},
           Case{wide, 240 + 2.25 * 100, 1080.0 / 350 * 200.5, PagePoint{100, 200}},
           Case{{0, 150, 1280, 700}, 641, 149, std::nullopt},  // the bar above
           Case{{0, 150, 1280, 700}, 641, 151, PagePoint{320, 0}},
           Case{{}, 0, 0, std::nullopt},
       }) {
    EXPECT_EQ(pagePointAt(c.page, c.x, c.y), c.point) << c.x << "," << c.y;
  }
  // A pointer pressed on the page and moved off it stays at the page's edge.
  EXPECT_EQ(pagePointNear(wide, 100, -40), (PagePoint{0, 0}));
  EXPECT_EQ(pagePointNear(wide, 1900, 2000), (PagePoint{639, 349}));
  // Each axis is held to the page separately: x keeps its column 100 while y, below the window,
  // becomes the last row.
  EXPECT_EQ(pagePointNear(wide, 240 + 2.25 * 100, 1200), (PagePoint{100, 349}));
  EXPECT_EQ(pagePointNear(wide, 240 + 2.25 * 100, 1080.0 / 350 * 200.5), (PagePoint{100, 200}));
}

TEST(WindowLayout, TheFirstWindowIsTheLargestScaleThatFitsTheDesktop) {
  const DisplayShape ega = displayShape(false);
  // Twice 640x480; two and a half times would need 1200 rows. The sizes expected here are all
  // multiples by a whole or half number.
  EXPECT_EQ(initialWindowSize(1920, 1080, ega), (PixelRect{0, 0, 1280, 960}));
  EXPECT_EQ(initialWindowSize(1280, 1024, ega), (PixelRect{0, 0, 960, 720}));
  // The scale stays at 3 here, although 4 times, 2560x1920, would be smaller than this desktop.
  EXPECT_EQ(initialWindowSize(3840, 2160, ega), (PixelRect{0, 0, 1920, 1440}));
  EXPECT_EQ(initialWindowSize(640, 480, ega), (PixelRect{0, 0, 640, 480}));
  EXPECT_EQ(initialWindowSize(1920, 1080, displayShape(true)), (PixelRect{0, 0, 1600, 875}));
}

TEST(WindowKeys, KeysWithoutACharacterReadAsThePcKeyboardsCodes) {
  struct Case {
    SDL_Keycode keycode;
    bool numLock;
    std::string text;
  };
  // An empty text means that the key press itself gives the program nothing. Keys that type a
  // character must be empty, since the character arrives through text input and would otherwise
  // count twice; keypad 8 therefore changes with Num Lock.
  for (const Case& c : {
           Case{SDLK_RETURN, true, "\r"},
           Case{SDLK_KP_ENTER, true, "\r"},
           Case{SDLK_BACKSPACE, true, "\b"},
           Case{SDLK_ESCAPE, true, "\x1b"},
           Case{SDLK_F1, true, key::extended(59)},
           Case{SDLK_F5, true, key::extended(63)},
           Case{SDLK_F10, true, key::extended(68)},
           Case{SDLK_HOME, true, key::extended(71)},
           Case{SDLK_UP, true, key::extended(72)},
           Case{SDLK_PAGEUP, true, key::extended(73)},
           Case{SDLK_LEFT, true, key::extended(75)},
           Case{SDLK_RIGHT, true, key::extended(77)},
           Case{SDLK_END, true, key::extended(79)},
           Case{SDLK_DOWN, true, key::extended(80)},
           Case{SDLK_PAGEDOWN, true, key::extended(81)},
           Case{SDLK_INSERT, true, key::extended(82)},
           Case{SDLK_DELETE, true, key::extended(83)},
           Case{SDLK_KP_8, false, key::extended(72)},  // the keypad's cursor keys
           Case{SDLK_KP_PERIOD, false, key::extended(83)},
           Case{SDLK_KP_8, true, ""},  // a digit, through text input
           Case{SDLK_a, true, ""},
           Case{SDLK_SPACE, true, ""},
           Case{SDLK_F11, true, ""},  // full screen, not a key of the program
           Case{SDLK_LSHIFT, true, ""},
       }) {
    EXPECT_EQ(keyPressText(c.keycode, c.numLock), c.text) << "keycode " << c.keycode;
  }
}

TEST(ToneWave, ASquareWaveOfTheFrequencyLastsItsTicks) {
  // The length is in ticks, 18.2 to the second, so 18.2 / 4 ticks make 44100 / 4 = 11025 samples.
  const std::vector<std::int16_t> wave = squareWave(800, 18.2 / 4, 44100, 1000);
  ASSERT_EQ(wave.size(), 11025u);  // a quarter of a second
  int changes = 0;
  for (std::size_t i = 1; i < wave.size(); ++i) changes += wave[i] != wave[i - 1];
  // A period is 44100 / 800 = 55.125 samples, not a whole number, so the count of edges may be off
  // by one or two at the ends.
  EXPECT_NEAR(changes, 2 * 200, 2);  // 200 periods, two edges each
  for (const std::int16_t sample : wave) EXPECT_TRUE(sample == 1000 || sample == -1000);

  // 30000 Hz is above half the sample rate, 22050, and can't be represented. The wave keeps its
  // full second as silence, so the tone still takes its time.
  const std::vector<std::int16_t> inaudible = squareWave(30000, 18.2, 44100, 1000);
  EXPECT_EQ(inaudible.size(), 44100u);
  EXPECT_EQ(inaudible, std::vector<std::int16_t>(44100, 0));
  EXPECT_TRUE(squareWave(500, 0, 44100, 1000).empty());
  EXPECT_TRUE(squareWave(500, -3, 44100, 1000).empty());
  // A billion ticks would be about 55 million seconds; the length is capped at 30 seconds, which
  // bounds the memory a tone can ask for.
  EXPECT_EQ(squareWave(500, 1e9, 8000, 1000).size(), 30u * 8000);
}

}  // namespace
}  // namespace qv
