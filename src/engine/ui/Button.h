#pragma once
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "engine/Component.h"

class Graphic;

// A pressable widget. A click (press and release on the button, no drag in between) runs the listeners in
// the order they were added. While held the button's own graphic is tinted and its subtree drawn slightly
// smaller; a button that is not interactable is tinted grey and ignores clicks, but still takes the hit, so
// nothing beneath it is pressed.
// Settings: {"interactable": bool, "pressedTint": [r, g, b, a], "disabledTint": [r, g, b, a],
//            "pressedScale": factor}.
class Button : public ComponentOf<Button> {
 public:
  static constexpr const char* kTypeName = "Button";
  using Listener = std::function<void()>;

  Button();
  Button(const Button& other);
  ~Button() override;

  void configure(const nlohmann::json& settings) override;

  bool interactable() const { return mInteractable; }
  void setInteractable(bool interactable) { mInteractable = interactable; }
  // Listeners are not copied with the button: an instantiated button starts without any.
  void addListener(Listener listener) { mListeners.push_back(std::move(listener)); }
  void removeAllListeners() { mListeners.clear(); }
  size_t listenerCount() const { return mListeners.size(); }
  // Runs the listeners if interactable; answers whether it did.
  bool click();

  // Held down by the pointer, which is still over it.
  bool isPressed() const { return mPressed; }
  void setPressed(bool pressed) { mPressed = pressed; }
  // Multiplies the button's own graphic colour.
  glm::vec4 tint() const;
  float visualScale() const { return mPressed && mInteractable ? mPressedScale : 1.0f; }

  // Whether the pointer may still refer to this button (it is not destroyed).
  static bool isLive(const Button* button);

 private:
  bool mInteractable = true;
  bool mPressed = false;
  glm::vec4 mPressedTint{0.82f, 0.82f, 0.82f, 1.0f};
  glm::vec4 mDisabledTint{0.62f, 0.62f, 0.62f, 1.0f};
  float mPressedScale = 0.94f;
  std::vector<Listener> mListeners;
};
