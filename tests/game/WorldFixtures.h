#pragma once

#include <glm/glm.hpp>
#include <string>
#include <utility>
#include <vector>

#include "core/Game.h"
#include "core/GameFlags.h"
#include "core/GameWorldEvents.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "world/ShowSelected.h"

// Small scene trees for the world's tests, in a scene of their own, with the game's flags and delegates
// reset around each test. The world reports to the game's side of its events, as in play.
class WorldFixture {
 public:
  WorldFixture() {
    Scene::setCurrent(&mScene);
    WorldEvents::setListener(&GameWorldEvents::instance());
    resetFlags();
    Time::reset();
    Input::reset();
    ShowSelected::getInstance().reset();
  }
  ~WorldFixture() {
    resetFlags();
    Input::reset();
    ShowSelected::getInstance().reset();
    WorldEvents::setListener(nullptr);
    Scene::setCurrent(nullptr);
  }
  WorldFixture(const WorldFixture&) = delete;
  WorldFixture& operator=(const WorldFixture&) = delete;

  Scene& scene() { return mScene; }

  GameObject* object(const std::string& name, GameObject* parent = nullptr, glm::vec3 position = glm::vec3(0.0f),
                     const std::string& tag = "") {
    GameObject* created = mScene.createObject(name, parent);
    created->setPosition(position);
    if (!tag.empty()) created->setTag(tag);
    return created;
  }
  // One block per (x, z), at height 0, under a new group.
  GameObject* group(const std::string& name, GameObject* parent, const std::vector<std::pair<float, float>>& cells) {
    GameObject* holder = object(name, parent);
    for (const auto& [x, z] : cells) object("block", holder, glm::vec3(x, 0.0f, z));
    return holder;
  }

  // Frames of a fixed length, as the engine loop runs them.
  void frames(int count, float seconds = 1.0f / 30.0f) {
    for (int i = 0; i < count; ++i) {
      Time::beginFrame(seconds);
      Input::beginFrame();
      mScene.frame();
    }
  }

  // Records what sites, raisers and blocks report.
  struct Events {
    int counted = 0;
    int skipCounted = 0;
    std::vector<std::pair<std::string, glm::vec3>> gold;
    int goldTagged(const std::string& tag) const {
      int n = 0;
      for (const auto& event : gold) n += event.first == tag;
      return n;
    }
  };
  Events& listen() {
    Game::increaseBuildCount = [this] { ++mEvents.counted; };
    Game::decreaseSkipBuildCount = [this] { ++mEvents.skipCounted; };
    Game::onBlockBuildFinish = [this](const std::string& tag, const glm::vec3& at) {
      mEvents.gold.emplace_back(tag, at);
    };
    return mEvents;
  }

 // The flags and delegates as a fresh process has them.
  static void resetFlags() {
    GameFlags::SPEED_UP = false;
    GameFlags::PLAYER_TOUCH = false;
    GameFlags::IsSkipBuild = false;
    GameFlags::Loading = false;
    GameFlags::IsBuilding = false;
    GameFlags::BUILD_PAUSE = false;
    GameFlags::VIBRATE = true;
    GameFlags::BUILD_VIBRATE = true;
    Game::increaseBuildCount = nullptr;
    Game::decreaseSkipBuildCount = nullptr;
    Game::onBlockBuildFinish = nullptr;
  }

 private:
  Scene mScene;
  Events mEvents;
};
