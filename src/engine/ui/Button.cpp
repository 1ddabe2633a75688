#include "engine/ui/Button.h"

#include <unordered_set>

#include "engine/ui/UiSettings.h"

namespace {
// Never destroyed: buttons may go after static destruction began (the engine's scene is static too).
std::unordered_set<const Button*>& liveButtons() {
  static auto* set = new std::unordered_set<const Button*>;
  return *set;
}
}  // namespace

Button::Button() { liveButtons().insert(this); }

Button::Button(const Button& other)
    : ComponentOf<Button>(other),
      mInteractable(other.mInteractable),
      mPressedTint(other.mPressedTint),
      mDisabledTint(other.mDisabledTint),
      mPressedScale(other.mPressedScale) {
  liveButtons().insert(this);
}

Button::~Button() { liveButtons().erase(this); }

bool Button::isLive(const Button* button) { return button && liveButtons().count(button) > 0; }

void Button::configure(const nlohmann::json& settings) {
  mInteractable = UiSettings::flag(settings, "interactable", mInteractable, kTypeName);
  mPressedTint = UiSettings::color(settings, "pressedTint", mPressedTint, kTypeName);
  mDisabledTint = UiSettings::color(settings, "disabledTint", mDisabledTint, kTypeName);
  mPressedScale = UiSettings::number(settings, "pressedScale", mPressedScale, kTypeName);
}

bool Button::click() {
  if (!mInteractable || !isActiveAndEnabled()) return false;
  // A listener may add or drop listeners (or destroy the button's object, which waits for the frame's end).
  const std::vector<Listener> listeners = mListeners;
  for (const Listener& listener : listeners) listener();
  return true;
}

glm::vec4 Button::tint() const {
  if (!mInteractable) return mDisabledTint;
  return mPressed ? mPressedTint : glm::vec4(1.0f);
}
