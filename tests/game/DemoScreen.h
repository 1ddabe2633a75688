#pragma once

#include <cstdint>
#include <string>

#include "screens/ScreenController.h"

class Game;

// The smallest screen there is: a panel "Demo" on the canvas with a close button, counting the frames it
// is advanced. Adding it to the game takes these two files, one row of the screen table and its handler.
class DemoScreen : public ScreenControllerOf<DemoScreen> {
 public:
  // Binds the canvas child "Demo"; the panel starts closed.
  void setTransform(GameObject* transform);
  void update() override { ++mUpdates; }

  int mUpdates = 0;

 private:
  friend ScreenControllerOf<DemoScreen>;
  DemoScreen() : ScreenControllerOf("DemoScreen", "Demo", "Demo") {}
  void attach(GameObject* root, GameObject* /*canvas*/) override { setTransform(root); }
};

// The game's answer to the demo's presses: "Close" closes the panel.
void onDemoButtonClickEvent(Game& game, const std::string& name, int32_t index);
