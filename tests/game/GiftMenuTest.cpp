#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "TestSupport.h"
#include "core/Language.h"
#include "core/ResourcesTools.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/PrefStore.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModule.h"
#include "offers/GiftMenu.h"

namespace {
constexpr const char* kCanvas = R"({
  "name": "Canvas",
  "components": [{"type": "Canvas", "referenceResolution": [1080, 1920]}],
  "children": [{"name": "Other", "components": [{"type": "RectTransform", "stretch": true}]}]
})";

// The gift menu on the packaged templates, advanced frame by frame as the game advances it.
class GiftMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TestSupport::resetEngine();
    previousRoot = Resources::root();
    Resources::setRoot(TRACKFALL_ASSET_DIR);
    ResourcesTools::clearCache();
    ASSERT_TRUE(Language::getInstance().load("en"));
    Screen::setSize(540, 960);
    UiModule::install();
    auto prototype = Resources::parseTemplate(kCanvas, "test canvas");
    ASSERT_TRUE(prototype);
    canvas = Engine::instance().scene().instantiate(*prototype);
    gifts().setTransform(canvas->find("Other"));
  }
  void TearDown() override {
    gifts().setTransform(nullptr);
    // The offers a test leaves up are kept in the store, as for a kill.
    PrefStore::instance().remove(GiftMenu::kSavedKey);
    TestSupport::resetEngine();
    EventSystem::instance().reset();
    Language::getInstance().reset();
    ResourcesTools::clearCache();
    Resources::setRoot(previousRoot);
  }
  static GiftMenu& gifts() { return *GiftMenu::getInstance(); }
  static void seconds(float time) {
    for (int frame = 0; frame < static_cast<int>(time * 30.0f + 0.5f); ++frame) {
      Engine::instance().step();
      gifts().update();
    }
  }
  static nlohmann::json list() { return gifts().dumpState()["mList"]; }
  // The front dialog's node at `path` below its "Menu".
  GameObject* front(const std::string& path) const {
    for (const auto& child : canvas->find("Other")->children())
      if (child->activeSelf() && !child->isDestroyed()) return child->find("Menu/" + path);
    return nullptr;
  }
  std::string frontText(const std::string& path) const {
    const GameObject* node = front(path);
    const Text* text = node ? node->getComponent<Text>() : nullptr;
    return text ? text->text() : "<none>";
  }
  void pressFront(const std::string& button) const {
    GameObject* node = front(button);
    ASSERT_NE(node, nullptr) << button;
    ASSERT_TRUE(node->getComponent<Button>()->click()) << button;
  }

  std::string previousRoot;
  GameObject* canvas = nullptr;
};

TEST_F(GiftMenuTest, TwoOffersOpenedInOneFrameShowOneAfterTheOther) {
  gifts().open("SpeedUp", 0.0, false);
  gifts().open("GiftDrone", 500.0, false);
  seconds(2.5f);
  ASSERT_EQ(list().size(), 2u);
  EXPECT_TRUE(list()[0]["shown"].get<bool>());
  EXPECT_TRUE(list()[0]["closeShown"].get<bool>());
  EXPECT_FALSE(list()[1]["shown"].get<bool>());
  EXPECT_EQ(list()[1]["mIndex"], 1);
  EXPECT_EQ(list()[1]["mTimer"], 0.0f);
  EXPECT_TRUE(gifts().isOpen());

  gifts().close(0);
  seconds(0.1f);
  ASSERT_EQ(list().size(), 1u);
  EXPECT_EQ(list()[0]["mType"], "GiftDrone");
  EXPECT_TRUE(list()[0]["shown"].get<bool>());
  // Its "Close" waits two seconds from when it showed.
  EXPECT_FALSE(list()[0]["closeShown"].get<bool>());
  seconds(1.5f);
  EXPECT_FALSE(list()[0]["closeShown"].get<bool>());
  seconds(0.7f);
  EXPECT_TRUE(list()[0]["closeShown"].get<bool>());
}

TEST_F(GiftMenuTest, AcceptingTheFrontOfferWhileAnotherWaitsGrantsTheFrontOffersGold) {
  EXPECT_EQ(gifts().getGold(0), 0.0);
  EXPECT_FALSE(gifts().isFree(0));
  gifts().open("GiftDrone", 500.0, false);
  gifts().open("FreeBuild", 900.0, false);
  seconds(1.0f);
  pressFront("Show");
  EXPECT_EQ(gifts().getGold(0), 500.0);
  gifts().close(0);
  // The drone model flies out before the dialog goes.
  EXPECT_EQ(list().size(), 2u);
  EXPECT_TRUE(list()[0]["mWaitClose"].get<bool>());
  seconds(1.0f);
  ASSERT_EQ(list().size(), 1u);
  EXPECT_EQ(list()[0]["mType"], "FreeBuild");
  EXPECT_EQ(gifts().getGold(0), 500.0);
}

// Two offers accepted and closed before the reward step runs (it waits for a clear screen): each reward pays
// its own offer's gold, oldest first; a "Close" after a "Show" that brought no video owes nothing.
TEST_F(GiftMenuTest, RewardsDueForSeveralClosedOffersPayEachOffersOwnGoldInOrder) {
  gifts().open("FreeBuild", 900.0, false);
  gifts().open("SpeedUp", 0.0, true);
  gifts().open("GiftDrone", 500.0, true);
  gifts().open("GiftDrone", 300.0, false);
  seconds(1.0f);
  pressFront("Show");
  gifts().close(0);
  seconds(2.0f);
  ASSERT_EQ(list()[0]["mType"], "SpeedUp");
  pressFront("Show");
  gifts().close(1);
  seconds(1.0f);
  ASSERT_EQ(list()[0]["mType"], "GiftDrone");
  pressFront("Show");
  gifts().close(2);
  seconds(2.0f);
  ASSERT_EQ(list().size(), 1u);
  // Shown, its video never came, then turned down.
  pressFront("Show");
  seconds(2.5f);
  pressFront("Close");
  gifts().close(3);
  seconds(2.0f);
  ASSERT_TRUE(list().empty());
  EXPECT_EQ(gifts().getGold(0), 900.0);
  gifts().goldGranted(0);
  EXPECT_EQ(gifts().getGold(2), 500.0);
  gifts().goldGranted(2);
  // Nothing more is due: the last accepted amount, as before.
  EXPECT_EQ(gifts().getGold(3), 300.0);
}

TEST_F(GiftMenuTest, EachKindShowsItsTextsAndAFreeOfferNeverShowsClose) {
  struct Case {
    const char* type;
    double gold;
    bool free;
    const char* title;
    const char* button;
    const char* goldText;
    bool goldShown;
    bool bannerShown;
  };
  const Case cases[] = {{"SpeedUp", 0.0, false, "Build faster for a while!", "Speed Up", "0", false, false},
                        {"GiftDrone", 1500.0, true, "Gift Drone", "Free", "1.5K", true, true},
                        {"FreeBuild", 2000.0, false, "Free Building Bonus", "Open", "2K", true, true}};
  for (const Case& c : cases) {
    gifts().open(c.type, c.gold, c.free);
    seconds(3.0f);
    EXPECT_EQ(frontText("Banner/Title"), c.title) << c.type;
    EXPECT_EQ(frontText("Show/Text"), c.button) << c.type;
    EXPECT_EQ(front("Gold")->activeSelf(), c.goldShown) << c.type;
    EXPECT_EQ(front("Banner")->activeSelf(), c.bannerShown) << c.type;
    EXPECT_EQ(front("Close")->activeSelf(), !c.free) << c.type;
    // A free offer plays no video.
    EXPECT_EQ(front("Show/Icon")->activeSelf(), !c.free) << c.type;
    EXPECT_EQ(frontText("Gold/Text"), c.goldText) << c.type;
    EXPECT_TRUE(list()[0]["model"].get<bool>()) << c.type;
    EXPECT_EQ(gifts().isFree(0), c.free) << c.type;
    gifts().close(0);
    seconds(1.0f);
    EXPECT_TRUE(list().empty()) << c.type;
    EXPECT_FALSE(gifts().isOpen()) << c.type;
  }
}

TEST_F(GiftMenuTest, AButtonOfAnOfferThatIsClosingDoesNothing) {
  gifts().open("GiftDrone", 500.0, false);
  seconds(3.0f);
  pressFront("Show");
  gifts().close(0);
  const double accepted = gifts().getGold(0);
  gifts().open("FreeBuild", 900.0, false);
  pressFront("Show");
  EXPECT_EQ(gifts().getGold(0), accepted);
}
}  // namespace
