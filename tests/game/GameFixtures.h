#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "TestSupport.h"
#include "WorldFixtures.h"
#include "core/Game.h"
#include "core/Player.h"
#include "core/ResourcesTools.h"
#include "core/ShowFPS.h"
#include "engine/Camera.h"
#include "engine/LocalClock.h"
#include "engine/PrefStore.h"
#include "engine/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/MainMenu.h"
#include "world/Build.h"
#include "world/CameraFlow.h"

// The central component in a small world: the packaged design data, and generated templates for every
// region (ground x -2..13, z -2..2 with two holes, one over water, and four obstacles), every site (a track
// line x -1..10 of Base/Track holders and a station of two layers, 5 blocks) and every train part. A site
// lands one unit left of its template's place, on its region's columns -2..9.
class GameFixture {
 public:
  static constexpr int64_t kStartClock = 1'800'000'000;
  static constexpr int kSiteObstacles = 3;  // on the site's cells: (2,0), (5,1), (9,-1); not (12,2)
  static constexpr int kSiteFills = 2;      // the holes (4,1) and (7,-1)
  static constexpr int kSiteStationBlocks = 5;

  GameFixture() {
    mPreviousRoot = Resources::root();
    for (const char* document : {"BuildData.txt", "Global.json", "Languages/en.txt"}) {
      std::filesystem::create_directories((mAssets.path() / document).parent_path());
      std::filesystem::copy_file(std::filesystem::path(TRACKFALL_ASSET_DIR) / document, mAssets.path() / document);
    }
    TestSupport::copyCatalogue(mAssets.path());
    Resources::setRoot(mAssets.path().string());
    ResourcesTools::clearCache();
    for (const auto& [key, path] : ResourcesTools::prefabPaths()) {
      if (key.rfind("Region", 0) == 0)
        write(path, region(key));
      else if (key.rfind("Build", 0) == 0 && key != "BuildStone" && key != "BuildWood" && key != "BuildMetal")
        write(path, site(key));
      else if (key.rfind("Locomotive", 0) == 0 || key.rfind("Cabin", 0) == 0)
        write(path, nlohmann::json{{"name", key}, {"children", {{{"name", "body"}}}}});
    }
    PrefStore::instance().deleteAll();
    Player::getInstance().reset();
    LocalClock::set(kStartClock);
  }
  ~GameFixture() {
    // The main screen counts gold from the first value it is given; leave it as a fresh one.
    MainMenu& menu = *MainMenu::getInstance();
    menu.mShowGold = menu.mNowGold = menu.mDGold = 0.0;
    LocalClock::useSystemClock();
    PrefStore::instance().deleteAll();
    Player::getInstance().reset();
    ResourcesTools::clearCache();
    Resources::setRoot(mPreviousRoot);
  }
  GameFixture(const GameFixture&) = delete;
  GameFixture& operator=(const GameFixture&) = delete;

  // The main objects as the scene provides them, and what `addToCanvas` puts on the canvas; the game
  // starts in the first frame.
  Game& start(const std::function<void(GameObject* canvas)>& addToCanvas = {}) {
    GameObject* root = mWorld.object("Game");
    mWorld.object("CameraTarget", root);
    mWorld.object("Region", root);
    mWorld.object("Train", root);
    mWorld.object("Point", mWorld.object("GoldCanvas", root), {0, 5, 0});
    GameObject* canvas = mWorld.object("Canvas", root);
    if (addToCanvas) addToCanvas(canvas);
    GameObject* loading = mWorld.object("Loading", canvas);
    mWorld.object("Text", loading)->addComponent<Text>();
    mWorld.object("Fill", loading)->addComponent<Image>();
    GameObject* eye = mWorld.object("Main Camera", nullptr, {0, 10, -10});
    eye->setTag("MainCamera");
    eye->setEulerAngles({40, 45, 0});
    eye->addComponent<Camera>();
    eye->addComponent<CameraFlow>();
    root->addComponent<ShowFPS>();
    mGame = root->addComponent<Game>();
    frames(1);
    return *mGame;
  }
  // The process ends where it stands (nothing more is saved) and a new one starts `secondsLater`.
  Game& restart(double secondsLater) {
    mWorld.scene().clear();
    WorldFixture::resetFlags();
    // A new process starts with no outlines.
    ShowSelected::getInstance().reset();
    Player::getInstance().reset();
    LocalClock::advance(secondsLater);
    return start();
  }
  Game& game() { return *mGame; }
  // The fixture's package folder: the design documents, the catalogue and the generated templates.
  const std::filesystem::path& assetDir() const { return mAssets.path(); }
  WorldFixture& world() { return mWorld; }
  Player& player() { return Player::getInstance(); }

  // Frames as the engine runs them, the local clock moving with them.
  void frames(int count, float seconds = 1.0f / 30.0f) {
    for (int i = 0; i < count; ++i) {
      LocalClock::advance(seconds);
      mWorld.frames(1, seconds);
    }
  }
  // Frames until the predicate holds; false after `limit` frames.
  bool runUntil(const std::function<bool()>& done, int limit = 20000, float seconds = 1.0f / 30.0f) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      frames(1, seconds);
    }
    return done();
  }
  // Frames until the current site has finished and the driver has booked it.
  bool finishSite(int limit = 20000) {
    if (!runUntil([&] { return mGame->mBuildScript != nullptr; }, limit)) return false;
    return runUntil([&] { return mGame->mBuildScript == nullptr; }, limit);
  }

 private:
  void write(const std::string& path, const nlohmann::json& content) {
    const auto file = mAssets.path() / (path + ".json");
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << content.dump();
  }
  static nlohmann::json block(float x, float y, float z, const char* tag = nullptr) {
    nlohmann::json node{{"name", "block"}, {"position", {x, y, z}}};
    if (tag) node["tag"] = tag;
    return node;
  }
  static nlohmann::json region(const std::string& name) {
    nlohmann::json ground = nlohmann::json::array();
    for (int x = -2; x <= 13; ++x)
      for (int z = -2; z <= 2; ++z)
        if (!(x == 4 && z == 1) && !(x == 7 && z == -1)) ground.push_back(block(float(x), 0, float(z)));
    return {{"name", name},
            {"children",
             {{{"name", "Ground"}, {"children", ground}},
              {{"name", "Obstacle"},
               {"children", {block(2, 0, 0, "SmashHard"), block(5, 0, 1, "SmashSoft"), block(9, 0, -1, "SmashMiddle"),
                             block(12, 0, 2, "SmashHard")}}},
              {{"name", "water"}, {"children", {block(7, 0, -1)}}}}}};
  }
  static nlohmann::json site(const std::string& name) {
    nlohmann::json tracks = nlohmann::json::array();
    for (int x = -1; x <= 10; ++x)
      tracks.push_back({{"name", "rail"},
                        {"position", {x, 0, 0}},
                        {"children", {block(0, 0, 0, "BuildStone"), block(0, 0.2f, 0, "BuildMetal")}}});
    for (auto& holder : tracks) {
      holder["children"][0]["name"] = "Base";
      holder["children"][1]["name"] = "Track";
    }
    return {{"name", name},
            {"children",
             {{{"name", "Other"}, {"children", {{{"name", "Tracks"}, {"children", tracks}}, {{"name", "Other"}}}}},
              {{"name", "Station"},
               {"children",
                {{{"name", "Layer1"},
                  {"children", {block(3, 0, 1), block(4, 0, 1), block(3, 0, 2), block(4, 0, 2)}}},
                 {{"name", "Layer2"}, {"children", {block(3, 1, 1, "BuildWood")}}}}}}}}};
  }

  TestSupport::TempDir mAssets;
  std::string mPreviousRoot;
  WorldFixture mWorld;
  Game* mGame = nullptr;
};
