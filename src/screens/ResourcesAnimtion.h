#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>

#include "engine/Component.h"
#include "engine/Handle.h"

class Animator;

// A burst of gold or resource icons: the opening state of the id spreads them out, then every active child
// flies to the counter and vanishes on arrival; the burst goes when the last one has arrived.
class ResourcesAnimtion : public ComponentOf<ResourcesAnimtion> {
 public:
  static constexpr const char* kTypeName = "ResourcesAnimtion";
  // Canvas world units per second.
  static constexpr float kSpeed = 5.0f;
  // Share of the opening state after which the icons fly.
  static constexpr float kOpeningEnd = 0.8f;

  // The opening state of an id: 0 gold, 1..10 resources, 11 diamonds; empty outside.
  static std::string openingState(int32_t id);

  void init(int32_t id, const glm::vec3& position);
  void update() override;

  bool mInit = false;
  int32_t mId = 0;
  glm::vec3 mEndPosition{0.0f};
  Handle<Animator> mAnimator;
  bool mAnimtionFinish = false;
  bool mMoveFinish = false;
};
