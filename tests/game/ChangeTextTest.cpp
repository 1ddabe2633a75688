/*
 * Checks that changeText gives the bare number when the value stays the same, and otherwise the
 * current value, a plus or minus sign and the coloured size of the difference.
 */
#include <gtest/gtest.h>

#include <string>

#include "screens/ChangeText.h"

namespace {
TEST(ChangeTextTest, ShowsTheChangeWithItsOwnSign) {
  struct Case {
    double now, next;
    const char* shown;
  };
  const Case cases[] = {{97, 97, "97"},
                        {168, 185, "168 + <color=#FFABABFF>17</color>"},
                        {97, 94, "97 - <color=#FFABABFF>3</color>"},
                        {0, 5, "0 + <color=#FFABABFF>5</color>"}};
  for (const auto& c : cases)
    EXPECT_EQ(changeText(c.now, c.next, wholeNumberText, "#FFABABFF"), c.shown) << c.now << " " << c.next;
}
}  // namespace
