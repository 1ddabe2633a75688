#pragma once
#include <glm/glm.hpp>

#include "engine/Component.h"
#include "world/GoldPopupLayer.h"
#include "engine/ui/AnimationCurve.h"

class GameObject;

// The coin a gold event throws: it hops from the block towards its landing point, spinning, then flies
// into the main screen's gold counter and is gone. Template settings: "mAnimationCurve" (height over
// time, [[t, v], ...]) and "mAnimationCurveTime" (seconds of the hop).
class BlockGoldUpScript : public ComponentOf<BlockGoldUpScript> {
 public:
  static constexpr const char* kTypeName = "BlockGoldUpScript";

  void configure(const nlohmann::json& settings) override;
  void start() override;
  void update() override;

  void init(const glm::vec3& position, const glm::vec3& endPosition);
  // The point under the screen position `mousepos` at the depth of `targetTransform` along the main
  // camera's forward direction.
  static glm::vec3 screen2World(const glm::vec3& mousepos, const GameObject& targetTransform);

  AnimationCurve mAnimationCurve;
  float mAnimationCurveTime = 0.5f;
  glm::vec3 mInitPosition{0.0f};
  glm::vec3 mPosition{0.0f};
  int mStatus = 0;
  float mTimer = 0.0f;
  float mSpeed = 0.0f;
  bool mStart = false;

 private:
  GoldPopupLayer mLayer;
};
