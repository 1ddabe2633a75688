/*
 * Checks that decodeUtf8 turns valid sequences of one to four bytes into code points and writes
 * one U+FFFD for each byte it cannot use, keeping readable characters such as "(" after it.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/Utf8.h"

namespace {
TEST(Utf8Test, DecodesAndReplacesEachBrokenByte) {
  struct Utf8Case {
    std::string text;
    std::u32string expected;
  };
  const Utf8Case cases[] = {
      {"abc", U"abc"},
      {"caf\xC3\xA9", U"caf\u00E9"},
      {"\xE2\x82\xAC 5", U"\u20AC 5"},
      {"\xF0\x9F\x9A\x82", U"\U0001F682"},
      {"a\xC3", U"a\uFFFD"},
      {"\xC3(", U"\uFFFD("},
      {"\xFF", U"\uFFFD"},
      {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
  };
  for (const auto& c : cases) EXPECT_EQ(decodeUtf8(c.text), c.expected) << c.text;
}
}  // namespace
