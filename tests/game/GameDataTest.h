#pragma once
#include <gtest/gtest.h>

#include <string>

#include "TestSupport.h"
#include "core/Config.h"
#include "core/GameFlags.h"
#include "core/Language.h"
#include "core/Player.h"
#include "core/ResourcesTools.h"
#include "engine/PrefStore.h"
#include "engine/Resources.h"

// Base for tests that need the game's tables and texts: loads them from an asset folder with a new
// player and an empty store, and puts everything back afterwards.
class GameDataTest : public ::testing::Test {
 protected:
  // Call from SetUp through ASSERT_NO_FATAL_FAILURE.
  void loadGameData(const std::string& assetRoot = TRACKFALL_ASSET_DIR) {
    mPreviousRoot = Resources::root();
    Resources::setRoot(assetRoot);
    ResourcesTools::clearCache();
    ASSERT_TRUE(Config::getInstance().load()) << Config::getInstance().loadError();
    ASSERT_TRUE(Language::getInstance().load("en")) << Language::getInstance().loadError();
    PrefStore::instance().deleteAll();
    Player::getInstance().reset();
    Player::getInstance().init();
    GameFlags::Loading = false;
  }

  void TearDown() override {
    GameFlags::Loading = false;
    TestSupport::resetEngine();
    Player::getInstance().reset();
    Config::getInstance().reset();
    Language::getInstance().reset();
    PrefStore::instance().deleteAll();
    ResourcesTools::clearCache();
    Resources::setRoot(mPreviousRoot);
  }

 private:
  std::string mPreviousRoot;
};
