// setoption: the options, their values, and what is refused.
#include "uci/uci_options.h"

#include <gtest/gtest.h>

namespace qv::uci {
namespace {

// One options object runs through the whole test, so each check builds on the settings before it.
// Option names and check values match in any letter case: "ownbook" with "TRUE" turns the book
// back on.
TEST(SetOption, OwnBookAndBookPath) {
  UciOptions options;
  EXPECT_TRUE(options.ownBook);
  EXPECT_EQ(applySetOption(options, "name OwnBook value false"), "");
  EXPECT_FALSE(options.ownBook);
  EXPECT_EQ(applySetOption(options, "name ownbook value TRUE"), "");
  EXPECT_TRUE(options.ownBook);
  // The path is the rest of the line as it stands, blanks inside included.
  EXPECT_EQ(applySetOption(options, "name BookPath value /srv/my  books/v2  "), "");
  // The two blanks inside the path survive, while the two at the end of the line are cut off.
  EXPECT_EQ(options.bookPath, "/srv/my  books/v2");
  // UCI writes an empty string value as <empty>; the option must then hold an empty string, not
  // those seven characters.
  EXPECT_EQ(applySetOption(options, "name BookPath value <empty>"), "");
  EXPECT_EQ(options.bookPath, "");
  // A path is set first so that the next command has something to clear. BookPath without a value
  // is accepted and empties the path, whereas OwnBook, MultiPV and UCI_Elo without one are
  // refused.
  EXPECT_EQ(applySetOption(options, "name BookPath value x"), "");
  EXPECT_EQ(applySetOption(options, "name BookPath"), "");
  EXPECT_EQ(options.bookPath, "");
}

// The defaults are read before anything is set. The values 0 for Move Overhead and 64 for MultiPV
// sit on the edges of their ranges, so both limits are shown to be inclusive.
TEST(SetOption, MoveOverheadPonderAndMultiPv) {
  UciOptions options;
  EXPECT_EQ(options.moveOverhead, 10);
  EXPECT_FALSE(options.ponder);
  EXPECT_EQ(options.multiPv, 1);
  EXPECT_EQ(applySetOption(options, "name Move Overhead value 250"), "");
  EXPECT_EQ(options.moveOverhead, 250);
  // A run of blanks between the words of a name counts as one, but a blank may not be added: "Own
  // Book" is refused further down.
  EXPECT_EQ(applySetOption(options, "name move  overhead value 0"), "");
  EXPECT_EQ(options.moveOverhead, 0);
  EXPECT_EQ(applySetOption(options, "name Ponder value true"), "");
  EXPECT_TRUE(options.ponder);
  EXPECT_EQ(applySetOption(options, "name MultiPV value 64"), "");
  EXPECT_EQ(options.multiPv, 64);
}

TEST(SetOption, TheStrengthSetting) {
  UciOptions options;
  EXPECT_FALSE(options.limitStrength);
  EXPECT_EQ(options.elo, kFullStrengthElo);
  EXPECT_EQ(applySetOption(options, "name UCI_LimitStrength value true"), "");
  EXPECT_TRUE(options.limitStrength);
  EXPECT_EQ(applySetOption(options, "name uci_elo value 800"), "");
  EXPECT_EQ(options.elo, 800);
  // The top of the range comes from the constant, so the test follows a change to it; the lower
  // limit of 800 is written out here.
  EXPECT_EQ(applySetOption(options, "name UCI_Elo value " + std::to_string(kFullStrengthElo)), "");
  EXPECT_EQ(options.elo, kFullStrengthElo);
  // 799 is one below the least value. The message quotes the refused text, and the rating stays at
  // the value set just before.
  EXPECT_EQ(applySetOption(options, "name UCI_Elo value 799"),
            "UCI_Elo takes a whole number from 800 to " + std::to_string(kFullStrengthElo) +
                ", not '799'");
  EXPECT_EQ(options.elo, kFullStrengthElo);
}

// Each text gets fresh options. The path and the rating start away from their defaults, so a
// refusal that reset them would show up as well as one that stored the bad value.
TEST(SetOption, RefusedSettingsLeaveTheOptionsAlone) {
  // Kept in a named string because the array below holds only a pointer to its characters, which
  // must stay valid through the loop.
  const std::string aboveTheTop = "name UCI_Elo value " + std::to_string(kFullStrengthElo + 1);
  const char* refused[] = {
      "",
      "OwnBook value false",       // no name word
      "name OwnBook value maybe",  // not a check value
      "name OwnBook",              // no value
      "name Hash value 128",       // not an option of this engine
      "name Own Book value false",
      "name Ponder value 1",
      "name Move Overhead value -1",  // out of its range
      "name Move Overhead value 5001",
      "name Move Overhead value 20ms",
      "name MultiPV value 0",
      "name MultiPV value 65",
      "name MultiPV",
      "name UCI_LimitStrength value yes",
      "name UCI_LimitStrength",
      "name UCI_Elo value 1200.5",
      "name UCI_Elo value -1200",
      "name UCI_Elo",
      aboveTheTop.c_str(),
  };
  for (const char* text : refused) {
    UciOptions options;
    options.bookPath = "kept";
    options.elo = 1000;
    EXPECT_NE(applySetOption(options, text), "") << text;
    EXPECT_TRUE(options.ownBook) << text;
    EXPECT_EQ(options.bookPath, "kept") << text;
    EXPECT_FALSE(options.ponder) << text;
    EXPECT_EQ(options.moveOverhead, 10) << text;
    EXPECT_EQ(options.multiPv, 1) << text;
    EXPECT_FALSE(options.limitStrength) << text;
    EXPECT_EQ(options.elo, 1000) << text;
  }
  // The loop only asks for some message; here the exact wording is fixed for a value out of range
  // and for an unknown name.
  UciOptions options;
  EXPECT_EQ(applySetOption(options, "name MultiPV value 0"),
            "MultiPV takes a whole number from 1 to 64, not '0'");
  EXPECT_EQ(applySetOption(options, "name Hash value 128"), "unknown option 'Hash' ignored");
}

// The whole list is compared, so the order of the lines counts as well as their text.
TEST(SetOption, TheDeclarations) {
  EXPECT_EQ(optionLines(),
            (std::vector<std::string>{
                "option name OwnBook type check default true",
                "option name BookPath type string default <empty>",
                "option name Move Overhead type spin default 10 min 0 max 5000",
                "option name Ponder type check default false",
                "option name MultiPV type spin default 1 min 1 max 64",
                "option name UCI_LimitStrength type check default false",
                "option name UCI_Elo type spin default " + std::to_string(kFullStrengthElo) +
                    " min 800 max " + std::to_string(kFullStrengthElo)}));
}

}  // namespace
}  // namespace qv::uci
