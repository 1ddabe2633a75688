#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "screens/ScreenController.h"

class GameObject;

// The effect layer over the screens: the speed-up overlay, the building icon that flies from where a
// building was ordered to its queue slot, and the bursts of gold and resource icons that fly to their
// counters on the main screen.
class Effect : public ScreenControllerOf<Effect> {
 public:
  // `transform` is the canvas child "Effect".
  void setTransform(GameObject* transform, GameObject* canvas);
  void showSpeedUp(bool show);
  // From quick-build slot `id` (1-based) of the main screen to queue slot `end`.
  void addBuildButtonAnimtion(int32_t buildId, int32_t id, int32_t end);
  // From the build-menu row of building `id` to queue slot `end`.
  void addBuildButtonAnimtionByBuildMenu(int32_t buildId, int32_t id, int32_t end);
  // Gold for 0, else resource `id`; nothing while the loading screen is up.
  void addResourcesAnimtion(int32_t id);
  glm::vec3 getResourcesAnimtionPosition(int32_t id) const;

  // The overlay and every effect in flight.
  nlohmann::json dumpState() const override;

 private:
  friend ScreenControllerOf<Effect>;
  Effect() : ScreenControllerOf("Effect", "Effect", "Effect") {}
  void attach(GameObject* root, GameObject* canvas) override { setTransform(root, canvas); }
  void launchBuildQueueIcon(int32_t buildId, const GameObject* start, int32_t end);
  glm::vec3 canvasPosition(const std::string& path) const;
};
