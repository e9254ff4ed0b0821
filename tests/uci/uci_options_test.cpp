// setoption: the two options, their values, and what is refused.
#include "uci/uci_options.h"

#include <gtest/gtest.h>

namespace qv::uci {
namespace {

TEST(SetOption, OwnBookAndBookPath) {
  UciOptions options;
  EXPECT_TRUE(options.ownBook);
  EXPECT_EQ(applySetOption(options, "name OwnBook value false"), "");
  EXPECT_FALSE(options.ownBook);
  EXPECT_EQ(applySetOption(options, "name ownbook value TRUE"), "");
  EXPECT_TRUE(options.ownBook);
  // The path is the rest of the line as it stands, blanks inside included.
  EXPECT_EQ(applySetOption(options, "name BookPath value /srv/my  books/v2  "), "");
  EXPECT_EQ(options.bookPath, "/srv/my  books/v2");
  EXPECT_EQ(applySetOption(options, "name BookPath value <empty>"), "");
  EXPECT_EQ(options.bookPath, "");
  EXPECT_EQ(applySetOption(options, "name BookPath value x"), "");
  EXPECT_EQ(applySetOption(options, "name BookPath"), "");
  EXPECT_EQ(options.bookPath, "");
}

TEST(SetOption, RefusedSettingsLeaveTheOptionsAlone) {
  const char* refused[] = {
      "",
      "OwnBook value false",       // no name word
      "name OwnBook value maybe",  // not a check value
      "name OwnBook",              // no value
      "name Hash value 128",       // not an option of this engine
      "name Own Book value false",
  };
  for (const char* text : refused) {
    UciOptions options;
    options.bookPath = "kept";
    EXPECT_NE(applySetOption(options, text), "") << text;
    EXPECT_TRUE(options.ownBook) << text;
    EXPECT_EQ(options.bookPath, "kept") << text;
  }
  UciOptions options;
  EXPECT_EQ(applySetOption(options, "name Hash value 128"), "unknown option 'Hash' ignored");
}

TEST(SetOption, TheDeclarations) {
  EXPECT_EQ(optionLines(),
            (std::vector<std::string>{"option name OwnBook type check default true",
                                      "option name BookPath type string default <empty>"}));
}

}  // namespace
}  // namespace qv::uci
