#pragma once
#include <gtest/gtest.h>

#include <string>

#include "TestSupport.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/RenderPasses.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiModule.h"

// A clean engine with the interface installed and a window of the given size; scenes come from JSON.
class UiSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TestSupport::resetEngine();
    mPreviousRoot = Resources::root();
    Resources::setRoot(TRACKFALL_ASSET_DIR);
    Screen::setSize(540, 960);
    UiModule::install();
  }
  void TearDown() override {
    Engine::instance().scene().clear();
    EventSystem::instance().reset();
    RenderPasses::clear();
    Resources::setRoot(mPreviousRoot);
    Screen::setSize(540, 960);
  }

  // Instantiates a template given as JSON text at the scene's top level.
  GameObject* load(const std::string& json) {
    auto prototype = Resources::parseTemplate(json, "test");
    EXPECT_TRUE(prototype) << json;
    if (!prototype) return nullptr;
    return Engine::instance().scene().instantiate(*prototype);
  }
  GameObject& node(const std::string& path) {
    GameObject* found = Engine::instance().scene().find(path);
    EXPECT_TRUE(found) << path;
    return *found;
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i) Engine::instance().step();
  }
  // Screen pixels of a point given in canvas reference units from the centre (reference 1080 x 1920).
  static glm::vec2 screenOf(const glm::vec2& reference) {
    const float pixelsPerReference = static_cast<float>(Screen::height()) / 1920.0f;
    return reference * pixelsPerReference + glm::vec2(Screen::width(), Screen::height()) * 0.5f;
  }

 private:
  std::string mPreviousRoot;
};
