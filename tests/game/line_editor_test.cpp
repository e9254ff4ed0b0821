// The input field: what each kind of key does to the text and the screen.
#include <gtest/gtest.h>

#include "game/line_editor.h"
#include "game_fixture.h"
#include "platform/keys.h"

namespace qv::test {
namespace {

// The two sounds tell apart who refused: the field rejects a single key with the beep, while the
// game rejects a whole entry after Enter with the 500 tone. The flag differs too, so neither can
// pass for the other.
const ToneRecord kBeep{kBeepFrequency, kBeepTicks, true};
const ToneRecord kRefused{500, 5, false};

TEST_F(GameTest, LowerCaseIsReadAsUpperCase) {
  play("e2e4\r");
  ASSERT_GE(game().history().historyCount(), 1);
  // Columns count from a and rows from the eighth rank down, so e2 is (5, 7) and e4 is (5, 5).
  EXPECT_EQ(game().history().moveHistory[0], (Move{5, 7, 5, 5, 0}));
}

TEST_F(GameTest, TheFieldRefusesAFifthCharacterACommaAndBackspaceAtItsStart) {
  struct Case {
    std::string keys;
    std::string field;  // columns 65..71 afterwards
    int beeps;
  };
  // No case ends in Enter, so the field is still open when the keys run out and its cursor can be
  // read. In the last case five commas beep on an empty field and a sixth on a full one, and none
  // leaves a character.
  for (const Case& c : {
           Case{"E2E44", "[E2E4_]", 1},
           Case{"\b", "[_    ]", 1},
           Case{"E\b\b", "[_    ]", 1},
           Case{"E,2", "[E2_  ]", 1},
           Case{"E3\b2", "[E2_  ]", 0},
           Case{",,,,,E2E4,", "[E2E4_]", 6},
       }) {
    SCOPED_TRACE(c.keys);
    // The tones of all cases collect in one platform, so each count needs a clean start.
    platform_.clearTones();
    play(c.keys);
    EXPECT_EQ(text(23, 65, 7), c.field);
    EXPECT_EQ(tonesWithoutPrompts(),
              std::vector<ToneRecord>(static_cast<std::size_t>(c.beeps), kBeep));
  }
}

TEST_F(GameTest, BackspaceRemovesTheLastCharacterOfTheText) {
  // The text goes E3, E, E2, E2E5, E2E, E2E4.
  play("E3\b2E5\b4\r");
  ASSERT_GE(game().history().historyCount(), 1);
  EXPECT_EQ(game().history().moveHistory[0], (Move{5, 7, 5, 5, 0}));
}

TEST_F(GameTest, AFunctionOrCursorKeyIsOneCellOfTheTextAndNoMove) {
  platform_.queueKeys("E2");
  platform_.queueKey(key::extended(key::kUp));
  platform_.queueKeys("4");
  EXPECT_EQ(keyGlyph(key::extended(key::kUp)), '?');
  play("\r");
  // Exactly one refusal and no beep: the field took the cursor key as its third cell, and only the
  // finished entry was turned down.
  EXPECT_EQ(tonesWithoutPrompts(), std::vector<ToneRecord>{kRefused});
  EXPECT_EQ(game().history().historyCount(), 0);

  // Backspace takes the whole key away again.
  platform_.clearTones();
  platform_.queueKeys("E2");
  platform_.queueKey(key::extended(key::kF1));
  play("\bE4\r");
  EXPECT_EQ(tonesWithoutPrompts(), std::vector<ToneRecord>{});
  // Two half-moves, the user's E2E4 and the engine's answer.
  EXPECT_EQ(game().history().historyCount(), 2);
}

TEST_F(GameTest, EnterBlanksTheCursorAndTheBracketsAndLeavesTheText) {
  // The TIME dialogue leaves row 23 alone, so the entered text stays there.
  play("TIME\r");
  // Column 65 and columns 70 and 71 are now blank, where the brackets and the cursor stood.
  EXPECT_EQ(text(23, 55, 17), "YOUR MOVE: TIME  ");
  EXPECT_EQ(text(17, 56, 8), "[_     ]");
}

}  // namespace
}  // namespace qv::test
