#pragma once

#include <cstdint>
#include <glm/glm.hpp>

#include "engine/Component.h"

// The building icon flying to its queue slot; on arrival the main screen shows the queue up to that slot.
class BuildButtonAnimtion : public ComponentOf<BuildButtonAnimtion> {
 public:
  static constexpr const char* kTypeName = "BuildButtonAnimtion";
  // Canvas world units per second.
  static constexpr float kSpeed = 10.0f;

  void init(int32_t index, const glm::vec3& position);
  void update() override;

  bool mInit = false;
  glm::vec3 mEndPosition{0.0f};
  int32_t end = 0;
};
