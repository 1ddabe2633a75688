/*
 * Feeds marked-up strings to RichText and compares the runs that come back, each a piece of UTF-32
 * text with its colour. A table covers parse(): accepted tags, nesting, and input that resembles a
 * tag but has to stay in the text. A second test shows that plain() leaves even a valid tag
 * unread.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/RichText.h"

namespace {
const glm::vec4 kWhite{1.0f};
const glm::vec4 kRed{1, 0, 0, 1};
const glm::vec4 kBlue{0, 0, 1, 1};
const glm::vec4 kGreen{0, 1, 0, 1};
// Written as byte over 255 because the runs are compared without a tolerance: a rounded decimal
// such as 0.67 would not equal the parsed 0xAB.
const glm::vec4 kPink{1.0f, 0xAB / 255.0f, 0xAB / 255.0f, 1.0f};

struct Case {
  const char* name;
  const char* text;
  // Neighbours of equal colour are expected merged, so a red "a" followed by a red "b" is the
  // single run "ab".
  std::vector<RichTextRun> runs;
};

TEST(UiRichTextTest, ColourTagsSplitTheTextIntoRuns) {
  const Case cases[] = {
      {"plain", "1.2K", {{U"1.2K", kWhite}}},
      {"one colour", "a<color=#FF0000FF>b</color>c", {{U"a", kWhite}, {U"b", kRed}, {U"c", kWhite}}},
      {"increase", "5 + <color=#FFABABFF>3</color>", {{U"5 + ", kWhite}, {U"3", kPink}}},
      {"short form", "<color=#00FF00>go</color>", {{U"go", kGreen}}},
      {"nested", "<color=#FF0000FF>a<color=#0000FFFF>b</color>c</color>", {{U"a", kRed}, {U"b", kBlue}, {U"c", kRed}}},
      {"left open", "x<color=#0000FFFF>y", {{U"x", kWhite}, {U"y", kBlue}}},
      {"named colour is not a tag", "<color=red>x</color>", {{U"<color=red>x</color>", kWhite}}},
      {"bad digits", "<color=#GG0000FF>x", {{U"<color=#GG0000FF>x", kWhite}}},
      {"stray close", "</color>x", {{U"</color>x", kWhite}}},
      {"unterminated tag", "a<color=#FF0000FF", {{U"a<color=#FF0000FF", kWhite}}},
      {"other angle brackets", "1 < 2 > 0", {{U"1 < 2 > 0", kWhite}}},
      {"tags only", "<color=#FF0000FF></color>", {}},
      {"adjacent same colour", "<color=#FF0000FF>a</color><color=#FF0000FF>b</color>", {{U"ab", kRed}}},
  };
  for (const auto& c : cases) EXPECT_EQ(RichText::parse(c.text, kWhite), c.runs) << c.name;
}

TEST(UiRichTextTest, PlainKeepsTagsAsText) {
  const std::vector<RichTextRun> expected{{U"a<color=#FF0000FF>b</color>", kBlue}};
  EXPECT_EQ(RichText::plain("a<color=#FF0000FF>b</color>", kBlue), expected);
}
}  // namespace
