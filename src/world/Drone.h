#pragma once
#include <glm/glm.hpp>
#include <random>
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"

class GameObject;

// A decoration that hovers about a target (the scene's balloon), drifting between random points within
// 5 units of it in x and z at its starting height, slowing as it nears each.
class Drone : public ComponentOf<Drone> {
 public:
  static constexpr const char* kTypeName = "Drone";

  Drone() = default;
  Drone(const Drone& other) : ComponentOf<Drone>(other), mTargetPath(other.mTargetPath) {}

  // {"mTarget": "path/from/the/scene/root"}
  void configure(const nlohmann::json& settings) override;
  void start() override;
  void update() override;

  Handle<GameObject> mTarget;
  glm::vec3 mInitPosition{0.0f};
  glm::vec3 mTargetPosition{0.0f};
  std::mt19937 mRandom;

 private:
  std::string mTargetPath;
};
