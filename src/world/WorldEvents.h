#pragma once
#include <glm/glm.hpp>
#include <string>

// What the world reports to the game, and the two things it asks of it. The world never includes the game or
// its screens: the game installs its listener while it runs, and until then the world reports into an inert
// one that ignores every report and answers "no menu open" and the screen's origin.
class WorldEvents {
 public:
  virtual ~WorldEvents() = default;

  // One block removed or placed (the game counts it, and counts down the catch-up's skipped blocks).
  virtual void countBlock() {}
  // One gold event of the current site: "clearObstacleItem", "DropScript" or "buildFinish".
  virtual void blockBuildFinish(const std::string& /*tag*/, const glm::vec3& /*position*/) {}
  // A station has been completed and paid; the interface shows its gold burst.
  virtual void siteFinished() {}
  // Whether a menu, dialog or tutorial step is open; the camera leaves the pointer alone then.
  virtual bool isOpenMenu() { return false; }
  // The screen point of the gold counter that coins fly into (pixels, origin bottom-left).
  virtual glm::vec3 goldCounterScreenPosition() { return glm::vec3(0.0f); }

  static WorldEvents& listener();
  // Null puts the inert listener back.
  static void setListener(WorldEvents* listener);
};
