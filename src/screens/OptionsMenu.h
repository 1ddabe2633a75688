#pragma once

#include <nlohmann/json_fwd.hpp>

#include "screens/ScreenController.h"

class GameObject;

// The options dialog: music, sound and vibration switches kept in the preference store, the two documents
// opened in the browser, and the wipe of all saved data.
class OptionsMenu : public ScreenControllerOf<OptionsMenu> {
 public:
  // Binds the canvas child "Options" and sets the labels; the dialog starts closed.
  void setTransform(GameObject* transform);

  // Each switch shows its state, stores it and applies it at once.
  void setMusic(bool mute);
  void setSound(bool mute);
  // Vibration wanted; the per-block buzz also stays off once the build driver has found the game too slow.
  void setVibrate(bool vibrate);

  // The stored settings applied at start-up, the switches showing them; every key exists afterwards.
  void applyStoredSettings();

  nlohmann::json dumpState() const override;

 private:
  friend ScreenControllerOf<OptionsMenu>;
  OptionsMenu() : ScreenControllerOf("OptionsMenu", "Options", "Options") {}
  void attach(GameObject* root, GameObject* /*canvas*/) override { setTransform(root); }
  void addClickHandlers();
  void openDocument(const char* address) const;
};
