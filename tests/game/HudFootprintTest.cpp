#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GameDataTest.h"
#include "TestSupport.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/RenderPasses.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/Screenshot.h"
#include "engine/SdlBackend.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiModule.h"
#include "screens/MainMenu.h"

namespace {
// Most of the portrait screen belongs to the world: the main screen's panels may hide at most this share.
constexpr double kMostCovered = 0.45;

// A canvas under every other one, filled with one colour: what the world would show through.
const char* kBackdrop = R"({"name": "Backdrop", "components": [{"type": "Canvas", "sortingOrder": -100}], "children": [
  {"name": "Fill", "components": [{"type": "RectTransform", "stretch": true}, {"type": "Image", "color": [0, 0, 0, 1]}]}]})";

// The game's canvas in a real window (SDL's offscreen driver under ctest) with the main screen wired to a
// new player, every slot it can fill shown, and nothing else open.
class HudFootprintTest : public GameDataTest, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  void SetUp() override {
    const auto [width, height] = GetParam();
    TestSupport::resetEngine();
    Screen::setSize(width, height);
    SdlBackend::Settings settings;
    settings.width = width;
    settings.height = height;
    mBackend = SdlBackend::create(settings);
    if (!mBackend) GTEST_SKIP() << "no window: set SDL_VIDEODRIVER=offscreen or DISPLAY";
    UiModule::install();
    ASSERT_NO_FATAL_FAILURE(loadGameData());
    Scene& scene = Engine::instance().scene();
    Template canvasTemplate = Resources::loadTemplate("Scenes/Canvas");
    auto backdropTemplate = Resources::parseTemplate(kBackdrop, "backdrop");
    ASSERT_TRUE(canvasTemplate && backdropTemplate);
    mBackdrop = scene.instantiate(*backdropTemplate)->find("Fill")->getComponent<Image>();
    GameObject* canvas = scene.instantiate(*canvasTemplate);
    MainMenu::getInstance()->setTransform(canvas->find("Main"));
    for (const auto& child : canvas->children()) child->setActive(child->name() == "Main");
    // The fullest main screen a player meets: five quick builds, a full queue, the speed-up offer.
    for (int n = 1; n <= 5; ++n) {
      const std::string item = "Main/Bottom/BuildList/Item" + std::to_string(n);
      const std::string slot = "Main/Top/BuildingQueue/Queue" + std::to_string(n);
      for (const std::string& path : {item, item + "/Icon", slot + "/Background", slot + "/Icon"})
        canvas->find(path)->setActive(true);
    }
    canvas->find("Main/Bottom/SpeedUp")->setActive(true);
    canvas->find("Main/Bottom/SpeedUp/Timer")->setActive(true);
    scene.frame();
  }
  void TearDown() override {
    Engine::instance().scene().clear();
    EventSystem::instance().reset();
    RenderPasses::clear();
    mBackend.reset();
    GameDataTest::TearDown();
    Screen::setSize(540, 960);
  }

  std::vector<std::uint8_t> drawnOver(float backdrop) {
    mBackdrop->setColor({backdrop, backdrop, backdrop, 1.0f});
    mBackend->drawAndFinish();
    return Screenshot::readFramebuffer(Screen::width(), Screen::height());
  }

  std::unique_ptr<SdlBackend> mBackend;
  Image* mBackdrop = nullptr;
};

// A pixel is covered where the interface hides more than half of what lies under it: drawn once over
// black and once over white, it then changes by less than half of the full range. The world's view is
// the tallest band of rows of which the interface covers at most a quarter each: a small button at one
// side leaves the view open, a row of panels across the screen closes it.
TEST_P(HudFootprintTest, ThePanelsLeaveMostOfTheScreenToTheWorld) {
  const std::vector<std::uint8_t> overBlack = drawnOver(0.0f), overWhite = drawnOver(1.0f);
  ASSERT_EQ(overBlack.size(), overWhite.size());
  const int width = Screen::width(), height = Screen::height();
  int openRun = 0, tallestView = 0;
  size_t coveredPixels = 0;
  for (int y = 0; y < height; ++y) {
    int covered = 0;
    for (int x = 0; x < width; ++x) {
      const size_t i = (static_cast<size_t>(y) * width + x) * 4;
      int change = 0;
      for (int c = 0; c < 3; ++c) change = std::max(change, overWhite[i + c] - overBlack[i + c]);
      covered += change < 128 ? 1 : 0;
    }
    coveredPixels += static_cast<size_t>(covered);
    openRun = covered * 4 <= width ? openRun + 1 : 0;
    tallestView = std::max(tallestView, openRun);
  }
  const double hudShare = 1.0 - static_cast<double>(tallestView) / height;
  const double pixelShare = static_cast<double>(coveredPixels) / (static_cast<double>(width) * height);
  std::printf("HUD at %dx%d: %.1f %% of the screen outside the world's view, %.1f %% of the pixels covered\n",
              width, height, hudShare * 100.0, pixelShare * 100.0);
  EXPECT_LE(hudShare, kMostCovered);
  // The panels are there at all: a broken canvas would pass the bound above trivially.
  EXPECT_GE(pixelShare, 0.1);
}

INSTANTIATE_TEST_SUITE_P(Sizes, HudFootprintTest,
                         ::testing::Values(std::make_pair(540, 960), std::make_pair(1080, 1920)));
}  // namespace
