// The lessons that hand out gifts (speed-up, drone, free building), a new player's whole way through the five
// lessons, and a lesson waiting behind another dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>

#include "LiveGame.h"
#include "TestSupport.h"
#include "core/Config.h"
#include "engine/PrefStore.h"
#include "engine/Resources.h"

using nlohmann::json;

namespace {
constexpr int64_t kClock = 1800000000;
// A tenth of a second a frame: the same play in a third of the frames (ten sites are a long way).
const std::vector<std::string> kArgs = {"--seed", "7", "--clock", std::to_string(kClock), "--dt", "0.1"};
constexpr const char* kDialogButton = "Other/UIHelp(Clone)/Button";
constexpr const char* kGiftShow = "Other/UIGift(Clone)/Menu/Show";
constexpr const char* kGiftClose = "Other/UIGift(Clone)/Menu/Close";

std::string press(const std::string& path) { return "press " + path + "\nframes 3\n"; }

const json& help(const json& dump) { return dump.at("GameHelp"); }
bool lessonShown(const json& dump, int lesson) {
  return help(dump)["mType"] == lesson && help(dump)["mSelf"] == "UIHelp(Clone)" && help(dump)["shown"].get<bool>();
}
// The dialog button is up (its "Next" hint shows with it).
bool dialogButtonShown(const json& dump) { return help(dump).at("Next").at("active").get<bool>(); }
// The gift offer in front, once its dialog shows; null when none does.
json frontGift(const json& dump) {
  const json& list = dump["GiftMenu"]["mList"];
  return !list.empty() && list[0]["shown"].get<bool>() ? list[0] : json(nullptr);
}

// The copy lies exactly over the real widget and the arrow points down at it.
void expectCopyAndArrowOn(const json& dump, const std::string& key) {
  const json& copy = help(dump).at("copies").at(key);
  ASSERT_TRUE(copy.at("copy").is_array()) << copy;
  ASSERT_TRUE(copy.at("original").is_array()) << copy;
  for (size_t i = 0; i < 4; ++i)
    EXPECT_NEAR(copy["copy"][i].get<double>(), copy["original"][i].get<double>(), 1e-4) << key << " corner " << i;
  const json& arrow = help(dump).at("mArrowPosition");
  const double x = arrow[0].get<double>();
  const double y = arrow[1].get<double>();
  EXPECT_GT(x, copy["copy"][0].get<double>()) << key;
  EXPECT_LT(x, copy["copy"][2].get<double>()) << key;
  // Above the copy's centre, at most an arrow's length over its top edge.
  EXPECT_GT(y, (copy["copy"][1].get<double>() + copy["copy"][3].get<double>()) / 2) << key;
  EXPECT_LT(y, copy["copy"][3].get<double>() + 1.0) << key;
}

// The copy each lesson's target phase shows, by lesson and phase; any other phase is read through the
// dialog button.
const char* targetOf(const json& dump) {
  struct Target {
    int lesson;
    int status;
    const char* copy;
  };
  static constexpr Target kTargets[] = {{1, 1, "Item1"},     {1, 3, "Item1"},  {1, 4, "Item1"},
                                        {2, 1, "BuildMenu"}, {2, 4, "Button"}, {3, 1, "SpeedUp"}};
  for (const Target& target : kTargets)
    if (help(dump)["mType"] == target.lesson && help(dump)["mStatus"] == target.status) return target.copy;
  return nullptr;
}

void savePrefs(const TestSupport::TempDir& data, const std::vector<std::pair<std::string, std::string>>& prefs) {
  PrefStore store;
  ASSERT_TRUE(store.open(data.file("prefs.sqlite3")));
  for (const auto& [key, value] : prefs) store.set(key, value);
  store.close();
}

// A player with nine sites behind them whose next site is the free building, who has seen every
// new-building notice and done the lessons listed.
void saveBeforeFreeBuilding(const TestSupport::TempDir& data, const std::vector<int>& lessonsDone) {
  std::vector<std::pair<std::string, std::string>> prefs = {
      {"PlayerBuildCount", "9"},
      {"PlayerBuildQueue", "0"},
      {"PlayerUnlockBuildId", std::to_string(Config::getInstance().getBuildCount())}};
  for (const int lesson : lessonsDone) prefs.emplace_back("GameHelp-" + std::to_string(lesson), "true");
  savePrefs(data, prefs);
}

std::string storedLesson(const TestSupport::TempDir& data, int lesson) {
  PrefStore store;
  if (!store.open(data.file("prefs.sqlite3"))) return "unreadable";
  return store.get("GameHelp-" + std::to_string(lesson));
}

size_t eventsNamed(const TestSupport::TempDir& data, const std::string& name) {
  std::ifstream events(data.file("events.jsonl"));
  size_t found = 0;
  for (std::string line; std::getline(events, line);) {
    const json event = json::parse(line, nullptr, false);
    if (event.is_object() && event.value("name", "") == name) ++found;
  }
  return found;
}

// The sites in the order the driver started them.
std::vector<std::string> sitesStarted(const std::vector<std::string>& lines) {
  std::vector<std::string> sites;
  for (const std::string& line : lines)
    if (line.rfind("addBuild:", 0) == 0 && (sites.empty() || sites.back() != line.substr(9)))
      sites.push_back(line.substr(9));
  return sites;
}

// For each lesson that opened, how many sites had started by then.
std::vector<size_t> sitesStartedBeforeEachLesson(const std::vector<std::string>& lines) {
  std::vector<size_t> counts;
  std::vector<std::string> before;
  for (const std::string& line : lines) {
    before.push_back(line);
    if (line.rfind("GameHelp: lesson ", 0) == 0 && line.size() > 5 && line.compare(line.size() - 5, 5, "opens") == 0)
      counts.push_back(sitesStarted(before).size());
  }
  return counts;
}

size_t linesHolding(const std::vector<std::string>& lines, const std::string& text) {
  return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
    return line.find(text) != std::string::npos;
  }));
}

class TutorialGiftLessonsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Resources::setRoot(TRACKFALL_ASSET_DIR);
    ASSERT_TRUE(Config::getInstance().load()) << Config::getInstance().loadError();
  }
};

// A new player does what each lesson shows and nothing else the lessons did not teach: they tap the
// new-building notice away, take the gifts, keep the queue full with the quick-build slot once they have
// learnt it, and otherwise watch.
TEST_F(TutorialGiftLessonsTest, ANewPlayerIsLedThroughEveryLessonAndARestartShowsNoneOfThemAgain) {
  TestSupport::TempDir data;
  LiveGame game(kArgs, data.path().string());
  json speedUpLesson;  // lesson 3 as it first showed
  bool speedUpRan = false;
  std::vector<int> closed;
  std::vector<json> gifts;  // each gift offer as it showed
  std::vector<double> goldBeforeGift;
  size_t quickBuildsInLessonOne = 0;
  int open = 0;
  json state = game.dump();
  // Until the last lesson has closed and its gift has been taken.
  for (int turn = 0; turn < 4000 && !state.is_null() && (closed.size() < 5 || !state["GiftMenu"]["mList"].empty());
       ++turn) {
    const json& lesson = help(state);
    if (lesson["mSelf"].is_null() && open != 0) {
      if (open == 1) quickBuildsInLessonOne = game.count("onButtonClickEvent:Main name:BuildListItem index:0");
      closed.push_back(open);
      open = 0;
    }
    const json gift = frontGift(state);
    if (lesson["shown"].get<bool>()) {
      open = lesson["mType"].get<int>();
      if (open == 3 && speedUpLesson.is_null()) speedUpLesson = state;
      if (const char* target = targetOf(state)) {
        expectCopyAndArrowOn(state, target);
        game.send(press(std::string("Other/UIHelp(Clone)/Other/") + target));
      } else if (dialogButtonShown(state)) {
        game.send(press(kDialogButton));
      } else {
        game.send("frames 3\n");
      }
    } else if (!gift.is_null()) {
      if (gifts.empty() || gifts.back()["mIndex"] != gift["mIndex"] || gifts.back()["mType"] != gift["mType"]) {
        gifts.push_back(gift);
        goldBeforeGift.push_back(state["Player"]["mGold"].get<double>());
      }
      // Only the lessons' gifts come to this player, and they are free.
      EXPECT_TRUE(gift["mIsFree"].get<bool>()) << gift;
      game.send(gift["mOpen"].get<bool>() ? press(kGiftShow) : "frames 3\n");
    } else if (state["UnlockBuildMenu"]["mOpen"].get<bool>()) {
      game.send("pointer down 270 400\npointer up 270 400\nframes 5\n");
    } else if (state["BuildMenu"]["isOpen"].get<bool>()) {
      // Lesson 2 leaves the build menu open; the player closes it to go back to the quick-build slot.
      game.send(press("Build/Menu/Close"));
    } else if (closed.size() >= 2 && state["Player"]["mBuildQueue"].size() < 5 &&
               state["MainMenu"]["mBuildListInteractable"][0].get<bool>()) {
      game.send(press("Main/Bottom/BuildList/Item1") + "seconds 0.5\n");
    } else {
      game.send("seconds 1\n");
    }
    state = game.dump();
    if (!state.is_null() && state["Game"]["SPEED_UP"].get<bool>()) speedUpRan = true;
  }
  ASSERT_FALSE(state.is_null()) << game.tail();
  EXPECT_EQ(closed, (std::vector<int>{1, 2, 3, 4, 5})) << game.tail();
  ASSERT_EQ(closed.size(), 5u);

  EXPECT_EQ(quickBuildsInLessonOne, 3u);
  // Lesson 3 as the fourth site starts (more than three counted); lesson 4 as the sixth finishes, before
  // the seventh starts; lesson 5 as the tenth, the free building, finishes.
  const std::vector<size_t> sitesBefore = sitesStartedBeforeEachLesson(game.lines());
  ASSERT_EQ(sitesBefore.size(), 5u);
  EXPECT_EQ(sitesBefore[0], 0u);
  EXPECT_EQ(sitesBefore[2], 4u);
  EXPECT_EQ(sitesBefore[3], 6u);
  EXPECT_EQ(sitesBefore[4], 10u);
  ASSERT_FALSE(speedUpLesson.is_null());
  expectCopyAndArrowOn(speedUpLesson, "SpeedUp");
  EXPECT_EQ(eventsNamed(data, "game_teacher_over"), 1u);
  // The speed-up copy opens the free offer itself; the real button's press never reaches the game.
  EXPECT_EQ(game.count("onButtonClickEvent:Main name:SpeedUp index:0"), 0u);
  EXPECT_TRUE(speedUpRan);
  const std::vector<std::string> sites = sitesStarted(game.lines());
  ASSERT_GE(sites.size(), 10u);
  EXPECT_EQ(sites[9].rfind("Build0-", 0), 0u) << sites[9];

  // Each gift lesson hands out one free offer, in order; taking it pays at once, without a video.
  ASSERT_EQ(gifts.size(), 3u) << game.tail();
  EXPECT_EQ(gifts[0]["mType"], "SpeedUp");
  EXPECT_EQ(gifts[1]["mType"], "GiftDrone");
  EXPECT_GT(gifts[1]["mGold"].get<double>(), 0.0);
  EXPECT_EQ(gifts[2]["mType"], "FreeBuild");
  EXPECT_GT(gifts[2]["mGold"].get<double>(), 0.0);
  EXPECT_EQ(game.count("AdManager: free ad"), 3u);
  EXPECT_GE(state["Player"]["mGold"].get<double>(), goldBeforeGift[2] + gifts[2]["mGold"].get<double>());
  EXPECT_EQ(game.quit(), 0) << game.tail();
  for (int lesson = 1; lesson <= 5; ++lesson) EXPECT_EQ(storedLesson(data, lesson), "true") << lesson;

  // Played again from the same save: no lesson, whatever the player's progress asks for.
  LiveGame again(kArgs, data.path().string());
  const json replayed = again.waitFor([](const json& d) { return !help(d)["mSelf"].is_null(); }, 30.0, 2.0);
  EXPECT_TRUE(replayed.is_null()) << replayed.dump();
  EXPECT_EQ(again.quit(), 0) << again.tail();
  EXPECT_EQ(linesHolding(again.lines(), "ui_teacher"), 0u);
}

TEST_F(TutorialGiftLessonsTest, TheFinishedFreeBuildingOpensLessonFiveWithAFreeGiftOnceThenAVideoOffer) {
  struct Case {
    bool lessonFiveDone;
    bool lessonShown;
    bool offerFree;
  };
  for (const Case c : {Case{false, true, true}, Case{true, false, false}}) {
    SCOPED_TRACE(c.lessonFiveDone ? "lesson 5 done" : "lesson 5 not done");
    TestSupport::TempDir data;
    std::vector<int> done = {1, 2, 3, 4};
    if (c.lessonFiveDone) done.push_back(5);
    ASSERT_NO_FATAL_FAILURE(saveBeforeFreeBuilding(data, done));
    LiveGame game(kArgs, data.path().string());
    // The site was counted when it started; it has finished once it has left the queue.
    json state = game.waitFor([](const json& d) { return d["Player"]["mBuildQueue"].empty(); }, 200.0);
    ASSERT_FALSE(state.is_null()) << game.tail();
    EXPECT_EQ(help(state)["mSelf"].is_null(), !c.lessonShown);
    if (c.lessonShown) {
      state = game.waitFor([](const json& d) { return lessonShown(d, 5); }, 2.0, 0.1);
      ASSERT_FALSE(state.is_null()) << game.tail();
      // No copy and no arrow: the dialog alone, read and pressed to take the gift.
      EXPECT_TRUE(help(state)["copies"].empty());
      EXPECT_FALSE(help(state).contains("arrowPosition"));
      EXPECT_TRUE(frontGift(state).is_null());
      for (int i = 0; i < 3 && frontGift(state).is_null(); ++i) {
        game.send(press(kDialogButton));
        state = game.dump();
      }
    } else {
      state = game.waitFor([](const json& d) { return !frontGift(d).is_null(); }, 2.0, 0.1);
    }
    ASSERT_FALSE(frontGift(state).is_null()) << game.tail();
    const json gift = frontGift(state);
    EXPECT_EQ(gift["mType"], "FreeBuild");
    EXPECT_EQ(gift["mIsFree"].get<bool>(), c.offerFree);
    EXPECT_GT(gift["mGold"].get<double>(), 0.0);
    EXPECT_TRUE(help(state)["mSelf"].is_null());
    // A video offer can be turned down after two seconds; a free one never.
    game.send("seconds 2.5\n");
    state = game.dump();
    EXPECT_EQ(frontGift(state)["closeShown"].get<bool>(), !c.offerFree);
    // Nothing else is queued: the player's gold moves by the gift alone.
    const double goldBefore = state["Player"]["mGold"].get<double>();
    game.send(press(kGiftShow));
    // The reward comes once the offer has gone (its model plays "out" first).
    state = game.waitFor([](const json& d) { return d["GiftMenu"]["mList"].empty(); }, 3.0, 0.1);
    if (!c.offerFree) state = game.dump();
    ASSERT_FALSE(state.is_null()) << game.tail();
    if (c.offerFree) {
      EXPECT_EQ(game.count("AdManager: free ad"), 1u);
      EXPECT_DOUBLE_EQ(state["Player"]["mGold"].get<double>() - goldBefore, gift["mGold"].get<double>());
    } else {
      EXPECT_EQ(game.count("AdManager: free ad"), 0u);
      EXPECT_EQ(linesHolding(game.lines(), "AdManager rewardedVideoShow"), 1u);
      EXPECT_DOUBLE_EQ(state["Player"]["mGold"].get<double>(), goldBefore);
    }
    EXPECT_EQ(game.quit(), 0) << game.tail();
    EXPECT_EQ(storedLesson(data, 5), "true");
  }
}

// A lesson waits hidden behind the offline dialog or a gift offer and comes back with its "help dialog"
// animation, from the start, once the dialog has gone.
TEST_F(TutorialGiftLessonsTest, ALessonWaitsBehindTheOfflineDialogOrAGiftOfferAndComesBackWithItsAnimation) {
  struct Case {
    const char* dialog;
    std::function<void(const TestSupport::TempDir&)> save;
    std::vector<std::string> args;
    LiveGame::Condition dialogUp;
    std::string answer;  // the player's answer to the dialog once it can be answered
    int lesson;
  };
  const std::vector<Case> cases = {
      // Three sites queued and the game left for a day: the offline dialog opens over the restart, and the
      // first lesson after the main screen's intro.
      {"offline dialog",
       [](const TestSupport::TempDir& data) {
         savePrefs(data, {{"PlayerUnlockBuildId", std::to_string(Config::getInstance().getBuildCount())}});
         const auto left = TestSupport::runGame("seconds 2\norder 1\norder 1\norder 1\nseconds 12\nkill\n",
                                                {"--seed", "7", "--clock", std::to_string(kClock), "--dt", "0.1",
                                                 "--tutorial", "off"},
                                                data.path().string());
         ASSERT_NE(left.output.find("Save Game"), std::string::npos) << left.output;
       },
       {"--seed", "7", "--clock", std::to_string(kClock + 86400), "--dt", "0.1"},
       [](const json& d) { return d["OfflineMenu"]["mOpen"].get<bool>(); },
       press("Other/UIOffline(Clone)/Menu/Close"), 1},
      // The free building finishes with lesson 4 still to do: lesson 4 opens, so lesson 5 cannot, and the
      // free building's video offer comes up over it.
      {"gift offer", [](const TestSupport::TempDir& data) { saveBeforeFreeBuilding(data, {1, 2, 3}); }, kArgs,
       [](const json& d) { return !frontGift(d).is_null(); }, press(kGiftClose), 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialog);
    TestSupport::TempDir data;
    ASSERT_NO_FATAL_FAILURE(c.save(data));
    LiveGame game(c.args, data.path().string());
    const int lesson = c.lesson;
    json state = game.waitFor(
        [&](const json& d) { return c.dialogUp(d) && help(d)["mType"] == lesson && !help(d)["mSelf"].is_null(); },
        200.0);
    ASSERT_FALSE(state.is_null()) << game.tail();
    // Hidden the whole time the dialog is up, however long that is.
    game.send("seconds 3\n");
    state = game.dump();
    ASSERT_TRUE(c.dialogUp(state));
    EXPECT_EQ(help(state)["mSelf"], "UIHelp(Clone)");
    EXPECT_FALSE(help(state)["shown"].get<bool>());
    game.send(c.answer);
    state = game.waitFor([&](const json& d) { return lessonShown(d, lesson); }, 3.0, 0.1);
    ASSERT_FALSE(state.is_null()) << game.tail();
    EXPECT_FALSE(c.dialogUp(state));
    const json& animation = help(state).at("dialogAnimation");
    EXPECT_TRUE(animation["enabled"].get<bool>());
    EXPECT_EQ(animation["state"], "help dialog");
    EXPECT_LT(animation["normalizedTime"].get<double>(), 0.5);
    EXPECT_EQ(game.quit(), 0) << game.tail();
  }
}
}  // namespace
