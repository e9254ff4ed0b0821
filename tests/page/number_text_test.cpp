/*
 * Feeds tables of numbers to numberText and formatNumber and compares the exact strings, blanks
 * included; a failing row prints its number, and its format where it has one.
 */
#include <gtest/gtest.h>

#include "page/number_text.h"

namespace qv {
namespace {

TEST(NumberText, UnformattedNumbersCarryTheirBlanks) {
  struct Case {
    double value;
    const char* text;
  };
  for (const Case& c :
       {Case{20, " 20 "}, Case{0, " 0 "}, Case{-3, "-3 "}, Case{1000, " 1000 "},
        Case{123456789, " 123456789 "}, Case{0.5, " 0.5 "}, Case{-2.25, "-2.25 "}}) {
    EXPECT_EQ(numberText(c.value), c.text) << c.value;
  }
}

TEST(NumberText, FixedFormatsRightAlignRoundAndMarkTooWide) {
  struct Case {
    const char* format;
    double value;
    const char* text;
  };
  // Width is judged after rounding: 999.996 becomes 1000.00, seven characters against the six of
  // "###.##", so it is written whole behind a '%'. A minus sign takes one of the places, hence
  // "%-123.40", but a number that rounds to zero loses it.
  for (const Case& c : {
           Case{"###.##", 12.5, " 12.50"},
           Case{"###.##", 0, "  0.00"},
           Case{"###.##", 3.14159, "  3.14"},
           Case{"###.##", 2.675001, "  2.68"},
           Case{"###.##", -1.2, " -1.20"},
           Case{"###.##", -0.001, "  0.00"},
           Case{"###.##", 999.994, "999.99"},
           Case{"###.##", 999.996, "%1000.00"},
           Case{"###.##", 1234.5, "%1234.50"},
           Case{"###.##", -123.4, "%-123.40"},
           Case{"####.##", 0.35, "   0.35"},
           Case{"####.##", -1.2, "  -1.20"},
           Case{"####.##", 190, " 190.00"},
           Case{"x=##", 7, "x= 7"},
           Case{"No. ##", 7, "No.  7"},
           Case{".##", 0.256, ".26"},
           Case{"#", 12, "%12"},
           Case{"##.", 7, " 7."},
       }) {
    EXPECT_EQ(formatNumber(c.format, c.value), c.text) << c.format << " " << c.value;
  }
}

}  // namespace
}  // namespace qv
