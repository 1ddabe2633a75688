/*
 * Pins down the shared helpers for number and time texts, parsing, lists, preferences, vectors,
 * grids and text layout, mostly through tables of input and expected result. The fixture writes a
 * small language file into a temporary folder and loads it, because number formatting takes its
 * unit suffixes from the loaded language. Resource root, language, preferences, clock, current
 * scene and pointer test are global, so whatever a test changes is put back by TearDown or by the
 * test itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <filesystem>
#include <fstream>
#include <limits>

#include "TestSupport.h"
#include "core/Language.h"
#include "core/Util.h"
#include "engine/Camera.h"
#include "engine/LocalClock.h"
#include "engine/PrefStore.h"
#include "engine/Resources.h"
#include "engine/Scene.h"

namespace {
using TestSupport::TempDir;

// A language whose unit suffixes are K, M, B, T and then U4 to U30.
class UtilTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The 200 commas make 200 empty entries, so the first unit suffix lands at index 200.
    std::string texts(200, ',');
    const char* named[] = {"K", "M", "B", "T"};
    // Entry i stands for 1000 to the power i + 1: K is 1e3, U4 is 1e15 and U30 is 1e93. The last
    // entry gets no comma, which would add an empty one.
    for (int i = 0; i < Language::kUnitCount; ++i)
      texts += (i < 4 ? std::string(named[i]) : "U" + std::to_string(i)) + (i + 1 < Language::kUnitCount ? "," : "");
    std::filesystem::create_directories(dir.path() / "Languages");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // language is loaded.
    std::ofstream(dir.path() / "Languages/en.txt") << texts;
    // Saved before the ASSERT below, because TearDown runs even when SetUp fails and needs the old
    // root.
    previousRoot = Resources::root();
    Resources::setRoot(dir.path().string());
    ASSERT_TRUE(Language::getInstance().load("en")) << Language::getInstance().loadError();
  }
  void TearDown() override {
    Language::getInstance().reset();
    Resources::setRoot(previousRoot);
    PrefStore::instance().deleteAll();
  }
  TempDir dir;
  std::string previousRoot;
};

TEST_F(UtilTest, FormatNumberRoundsHalfAwayFromZeroWithinItsUnit) {
  struct Case {
    double number;
    int count;
    const char* text;
  };
  // The unit is chosen before rounding: 999.5 becomes "1000" and not "1K", and 999999 becomes
  // "1000K". Negative numbers get no unit, and -0.4 must not print as "-0". The count is a maximum
  // of decimals, as trailing zeros are dropped.
  const Case cases[] = {
      {999, 1, "999"},       {999.5, 1, "1000"},     {1000, 1, "1K"},          {1234, 1, "1.2K"},
      {1250, 1, "1.3K"},     {1050, 1, "1.1K"},      {999999, 1, "1000K"},     {1e6, 1, "1M"},
      {1999950, 1, "2M"},    {-5000, 1, "-5000"},    {0, 1, "0"},              {0.5, 1, "1"},
      {-0.4, 1, "0"},        {-0.5, 1, "-1"},        {2.5e9, 1, "2.5B"},       {7.77e12, 1, "7.8T"},
      {1234, 0, "1K"},       {1234, 2, "1.23K"},     {1205, 2, "1.21K"},       {1e15, 1, "1U4"},
      {123.456e90, 1, "123.5U29"},
  };
  for (const Case& c : cases) EXPECT_EQ(Util::formatNumber(c.number, c.count), c.text) << c.number;
}

TEST_F(UtilTest, FormatNumberBeyondTheLastUnitIsAPowerOfTen) {
  // U30 reaches up to just below 1e96; from there the text is a mantissa and an exponent. 9.96e99
  // rounds to 10.0e99 and must carry over into "1e100".
  const std::pair<double, const char*> cases[] = {
      {999.9e93, "999.9U30"}, {1e96, "1e96"},     {5e100, "5e100"},    {1.5e120, "1.5e120"},
      {9.96e99, "1e100"},     {2.34e150, "2.3e150"}, {Util::kMaxAmount, "1e300"}, {1.7e308, "1.7e308"},
  };
  for (const auto& [number, text] : cases) EXPECT_EQ(Util::formatNumber(number, 1), text) << number;
  EXPECT_EQ(Util::formatNumber(std::numeric_limits<double>::infinity(), 1), "\u221E");
}

TEST_F(UtilTest, FormatTimeAndPadding) {
  // Hours appear only from 3600 seconds on: 3661 is 1 hour, 1 minute and 1 second. Negative times
  // show as zero.
  const std::pair<int, const char*> cases[] = {{0, "00:00"},      {65, "01:05"},       {3599, "59:59"},
                                               {3600, "01:00:00"}, {3661, "01:01:01"}, {359999, "99:59:59"},
                                               {-5, "00:00"}};
  for (const auto& [time, text] : cases) EXPECT_EQ(Util::formatTime(time), text) << time;
  EXPECT_EQ(Util::leftZeroPad("7", 3), "007");
  EXPECT_EQ(Util::leftZeroPad("1234", 2), "1234");
}

TEST_F(UtilTest, DoublePowTakesEveryExponentUpToOneAsTheBaseItself) {
  // Exponents 0 and -4 give 2 and not 1 or 0.0625, so this is no replacement for std::pow.
  const std::tuple<double, int, double> cases[] = {
      {2, 3, 8}, {2, 1, 2}, {2, 0, 2}, {2, -4, 2}, {1.5, 2, 2.25}, {0, 5, 0}};
  for (const auto& [f, p, result] : cases) EXPECT_DOUBLE_EQ(Util::doublePow(f, p), result) << f << "^" << p;
}

TEST_F(UtilTest, DoublePowSaturatesAndReturnsQuicklyForHugeCounts) {
  // 1.02^34000 is about 1e292 and still below the cap. The exact comparison asks that one more
  // exponent means one more multiplication.
  EXPECT_EQ(Util::doublePow(1.02, 34'000), Util::doublePow(1.02, 33'999) * 1.02);
  // 1.02^36000 would be about 1e309, past the cap and the range of a double.
  EXPECT_EQ(Util::doublePow(1.02, 36'000), Util::kMaxAmount);
  EXPECT_EQ(Util::doublePow(1.02, INT32_MAX), Util::kMaxAmount);
  // Bases of 1 and below never reach the cap, so huge counts need their own quick end: 1 stays 1,
  // and 0.5 shrinks to 0.
  EXPECT_EQ(Util::doublePow(1.0, INT32_MAX), 1.0);
  EXPECT_EQ(Util::doublePow(0.5, INT32_MAX), 0.0);
  EXPECT_EQ(Util::doublePow(1e200, 3), Util::kMaxAmount);
}

TEST_F(UtilTest, RandomStaysBelowItsUpperBound) {
  int lowest = 0;
  int highest = 0;
  // With 100 possible values and even odds, 5000 draws miss a given one with a chance of about
  // 1e-22, so both ends can be expected exactly.
  for (int i = 0; i < 5000; ++i) {
    const int value = Util::random(-50, 50);
    lowest = std::min(lowest, value);
    highest = std::max(highest, value);
  }
  EXPECT_EQ(lowest, -50);
  EXPECT_EQ(highest, 49);
}

TEST_F(UtilTest, DoubleTextUsesFifteenDigitsAndExponentFromTenToTheFifteen) {
  // 0.1 + 0.2 is 0.30000000000000004 in binary, and 15 digits bring it back to "0.3". The 16
  // digits of 1234567890123456 are rounded. Exponents carry a sign and at least two digits.
  const std::pair<double, const char*> cases[] = {
      {0, "0"},
      {12.5, "12.5"},
      {-3.25, "-3.25"},
      {0.1 + 0.2, "0.3"},
      {123456789012345, "123456789012345"},
      {999999999999999, "999999999999999"},
      {1e15, "1E+15"},
      {1234567890123456, "1.23456789012346E+15"},
      {2.5e-7, "2.5E-07"},
      {1.5e300, "1.5E+300"},
  };
  for (const auto& [value, text] : cases) {
    EXPECT_EQ(Util::doubleText(value), text);
    const auto back = Util::parseDouble(text);
    // Ends the test here, before an empty result would be dereferenced.
    ASSERT_TRUE(back.has_value()) << text;
    // Written with at most 15 digits, the text reads back as exactly the value it names.
    EXPECT_EQ(Util::doubleText(*back), text);
  }
  // These values have at most 15 significant digits, so the text loses nothing and parsing gives
  // back the same double.
  for (double exact : {12.5, -3.25, 1e15, 1.5e300, 123456789.123456})
    EXPECT_EQ(Util::parseDouble(Util::doubleText(exact)), exact);
}

TEST_F(UtilTest, ParsersRefuseDamagedText) {
  // Some of these, such as "nan", "inf" and "0x10", are valid for strtod, so the parser must be
  // stricter than that. "1e999" has a good form but overflows.
  for (const char* bad : {"", " ", "abc", "1.2.3", "12abc", "nan", "inf", "1e999", "0x10", "--1"})
    EXPECT_FALSE(Util::parseDouble(bad).has_value()) << bad;
  // Surrounding white space and a plus sign are accepted; 2147483648 is one more than an int32
  // holds.
  const std::pair<const char*, std::optional<int32_t>> ints[] = {
      {"42", 42},         {" 42\n", 42},       {"-7", -7},         {"+3", 3},
      {"2147483647", 2147483647}, {"2147483648", std::nullopt}, {"1.5", std::nullopt}, {"", std::nullopt},
      {"4x", std::nullopt}};
  for (const auto& [text, value] : ints) EXPECT_EQ(Util::parseInt32(text), value) << text;
  EXPECT_EQ(Util::parseInt64("2147483648"), 2147483648LL);
}

TEST_F(UtilTest, ListsSplitAndJoinWithBareCommas) {
  EXPECT_EQ(Util::split("a,b", ','), (std::vector<std::string>{"a", "b"}));
  // Splitting gives one item more than there are separators, so empty text yields one empty item.
  // An empty list joined to "" therefore does not come back as an empty list.
  EXPECT_EQ(Util::split("", ','), (std::vector<std::string>{""}));
  EXPECT_EQ(Util::split(",x,", ','), (std::vector<std::string>{"", "x", ""}));
  EXPECT_EQ(Util::joinList(std::deque<int32_t>{3, 0, 2}), "3,0,2");
  EXPECT_EQ(Util::joinList(std::vector<int32_t>{-1}), "-1");
  EXPECT_EQ(Util::joinList(std::deque<int32_t>{}), "");
  EXPECT_EQ(Util::joinList(std::deque<std::string>{"Region1-1", "Region1-2"}), "Region1-1,Region1-2");
}

TEST_F(UtilTest, GetPrefTreatsEmptyTextAsAbsent) {
  PrefStore& store = PrefStore::instance();
  store.set("UtilTestEmpty", "");
  store.set("UtilTestValue", "x");
  EXPECT_FALSE(Util::getPref("UtilTestAbsent").has_value());
  EXPECT_FALSE(Util::getPref("UtilTestEmpty").has_value());
  EXPECT_EQ(Util::getPref("UtilTestValue"), "x");
}

TEST_F(UtilTest, TimestampIsTheLocalClock) {
  LocalClock::set(1700000000);
  EXPECT_EQ(Util::timestamp(), 1700000000);
  // 1700000002.9 is cut to whole seconds, not rounded up to 1700000003.
  LocalClock::advance(2.9);
  EXPECT_EQ(Util::timestamp(), 1700000002);
  LocalClock::useSystemClock();
}

TEST_F(UtilTest, PositionsAndSteps) {
  // A difference of about 0.000001 counts as equal, 0.0001 does not.
  EXPECT_TRUE(Util::positionsEqual({1, 2, 3}, {1.000001f, 2, 3}));
  EXPECT_FALSE(Util::positionsEqual({1, 2, 3}, {1.0001f, 2, 3}));
  EXPECT_EQ(Util::moveTowards({0, 0, 0}, {10, 0, 0}, 3), glm::vec3(3, 0, 0));
  // The target is 5 away and the step 20, so the result is the target itself and does not
  // overshoot.
  EXPECT_EQ(Util::moveTowards({0, 0, 0}, {0, 4, 3}, 20), glm::vec3(0, 4, 3));
  // With no distance left, normalizing the direction would divide by zero; the point must come
  // back unchanged.
  EXPECT_EQ(Util::moveTowards({1, 1, 1}, {1, 1, 1}, 0), glm::vec3(1, 1, 1));
}

TEST_F(UtilTest, SortTransformsGridsByAscendingXAndDescendingZ) {
  // Returns the owner; the grids hold raw pointers, so the objects must live as long as the grid
  // is read.
  auto at = [](float x, float z) {
    auto object = std::make_unique<GameObject>();
    object->setPosition({x, 0, z});
    return object;
  };
  auto a = at(2, 1), b = at(1, 1), c = at(1, 0), d = at(1, 0);
  // Rows follow z downwards and columns x upwards. With z = 1 first, row 0 is b (x 1), a (x 2);
  // row 1 has only c at x 1, so its second cell is null.
  auto grid = Util::sortTransforms({a.get(), b.get(), c.get()});
  ASSERT_EQ(grid.size(), 2u);
  EXPECT_EQ(grid[0], (std::vector<GameObject*>{b.get(), a.get()}));
  EXPECT_EQ(grid[1], (std::vector<GameObject*>{c.get(), nullptr}));
  // A later block on the same cell takes it.
  grid = Util::sortTransforms({c.get(), d.get()});
  EXPECT_EQ(grid, (std::vector<std::vector<GameObject*>>{{d.get()}}));
  EXPECT_TRUE(Util::sortTransforms({}).empty());
}

TEST_F(UtilTest, ClearFormatAndTextWidthIgnoreColourTags) {
  // An opening tag without its end swallows the rest of the text, while a closing tag on its own
  // stays as it is.
  const std::pair<const char*, const char*> cases[] = {
      {"<color=#FF0000FF>12</color> + <color=#FF00FFFF>3</color>", "12 + 3"},
      {"plain", "plain"},
      {"a<color=#FFFFFF", "a"},
      {"x</color>", "x</color>"},
  };
  for (const auto& [text, plain] : cases) EXPECT_EQ(Util::clearFormat(text), plain) << text;
  // "1W" plus "K" is 1 + 10 + 1 = 12. The euro sign takes three bytes in UTF-8 but is measured
  // once, so with "5" it gives 7 + 1 = 8.
  const Util::GlyphAdvance advance = [](char32_t c) { return c == U'W' ? 10.0f : c == U'\u20AC' ? 7.0f : 1.0f; };
  EXPECT_FLOAT_EQ(Util::textWidth("<color=#FF0000FF>1W</color>K", advance), 12.0f);
  EXPECT_FLOAT_EQ(Util::textWidth("\u20AC5", advance), 8.0f);
  EXPECT_FLOAT_EQ(Util::textWidth("abc", nullptr), 0.0f);
}

TEST_F(UtilTest, IconAndTextLayouts) {
  struct Case {
    Util::IconTextLayout (*layout)(float, float);
    float imageX, textX;
  };
  // Icon 20 wide, text 100 wide.
  const Case cases[] = {{&Util::imageText, -50, -40}, {&Util::imageTextRight, -110, -100}, {&Util::textImageRight, 50, -60}};
  for (const Case& c : cases) {
    const Util::IconTextLayout placed = c.layout(20, 100);
    EXPECT_FLOAT_EQ(placed.imageX, c.imageX);
    EXPECT_FLOAT_EQ(placed.textX, c.textX);
  }
}

TEST_F(UtilTest, InViewNeedsTheMainCameraFacingThePoint) {
  Scene scene;
  Scene* previous = &Scene::current();
  // The scene is a local, so the previous one must be current again before this function ends.
  Scene::setCurrent(&scene);
  EXPECT_FALSE(Util::isInView({0, 0, 10}));  // no camera
  GameObject* eye = scene.createObject("Camera");
  // The camera is looked up by this tag.
  eye->setTag("MainCamera");
  eye->addComponent<Camera>();
  // In order: ahead, behind, far to the side, and at the camera's own place, which has no
  // direction to judge.
  const std::pair<glm::vec3, bool> cases[] = {
      {{0, 0, 10}, true}, {{0, 0, -10}, false}, {{100, 0, 10}, false}, {{0, 0, 0}, false}};
  for (const auto& [point, visible] : cases) EXPECT_EQ(Util::isInView(point), visible) << point.x << "," << point.z;
  Scene::setCurrent(previous);
}

TEST_F(UtilTest, PointerOverWidgetAsksTheInstalledTest) {
  EXPECT_FALSE(Util::isPointerOverWidget());
  Util::setPointerOverWidgetTest([] { return true; });
  EXPECT_TRUE(Util::isPointerOverWidget());
  // The test function is global; null removes it, and the answer falls back to false.
  Util::setPointerOverWidgetTest(nullptr);
  EXPECT_FALSE(Util::isPointerOverWidget());
}
}  // namespace
