#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/Handle.h"
#include "offers/UIDrone.h"
#include "screens/ScreenController.h"

class GameObject;

// Decides when the gift drone flies: to players with at least 6 buildings, again a set time after it has left,
// and only while the day's claimed gifts ("GiftDroneCount" for "GiftDroneDate") are below the daily limit.
class GiftDrone : public ScreenControllerOf<GiftDrone> {
 public:
  // `transform` is the canvas child "Drone"; the drone is made there from the template "UIDrone".
  void setTransform(GameObject* transform);
  void update() override;
  // One more gift claimed today.
  void close();
  // Script command "drone tap [DX DY]": a tap on the flying drone's centre, or DX, DY drone units beside it.
  static std::string tapCommand(const std::vector<std::string>& args);

  nlohmann::json dumpState() const override;

 private:
  friend ScreenControllerOf<GiftDrone>;
  GiftDrone() : ScreenControllerOf("GiftDrone", "Drone", "Drone") {}
  void attach(GameObject* root, GameObject* /*canvas*/) override { setTransform(root); }
  bool isOpen() const override;
  void move();

  Handle<UIDrone> mDrone;
  float mTimer = 0.0f;
  bool mClose = false;
};
