#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TestSupport.h"
#include "engine/Engine.h"
#include "engine/RenderPasses.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/SdlBackend.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiModule.h"

// A real window (SDL's offscreen driver under ctest) over the engine's scene, with the packaged assets; the
// test is skipped where no window can be made. Everything it sets is put back, so the next case starts clean.
class WindowFixture : public ::testing::Test {
 protected:
  static constexpr int kWidth = 270, kHeight = 480;
  enum class Interface { Absent, Installed };

  explicit WindowFixture(Interface interface = Interface::Installed) : mInterface(interface) {}

  void SetUp() override {
    TestSupport::resetEngine();
    Screen::setSize(kWidth, kHeight);
    SdlBackend::Settings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    mBackend = SdlBackend::create(settings);
    if (!mBackend) GTEST_SKIP() << "no window: set SDL_VIDEODRIVER=offscreen or DISPLAY";
    mPreviousRoot = Resources::root();
    Resources::setRoot(TRACKFALL_ASSET_DIR);
    if (mInterface == Interface::Installed) UiModule::install();
  }
  void TearDown() override {
    Engine::instance().scene().clear();
    EventSystem::instance().reset();
    RenderPasses::clear();
    mBackend.reset();
    if (!mPreviousRoot.empty()) Resources::setRoot(mPreviousRoot);
    TestSupport::resetEngine();
    Screen::setSize(540, 960);
  }

  std::unique_ptr<SdlBackend> mBackend;
  std::string mPreviousRoot;

 private:
  Interface mInterface;
};
