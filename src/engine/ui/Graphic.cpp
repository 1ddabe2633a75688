/*
 * Tracks which graphics exist, so that a pointer kept across frames can be tested before it is
 * used, and reads the settings that widgets share. Construction adds an address to one shared set
 * and destruction removes it; isLive() only looks the address up and never dereferences it.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <unordered_set>

#include "engine/ui/UiSettings.h"

namespace {
// Never destroyed: graphics may go after static destruction began (the engine's scene is static too).
std::unordered_set<const Graphic*>& liveGraphics() {
  static auto* set = new std::unordered_set<const Graphic*>;
  return *set;
}
}  // namespace

Graphic::Graphic() { liveGraphics().insert(this); }

Graphic::Graphic(const Graphic& other)
    : Component(other), mColor(other.mColor), mRaycastTarget(other.mRaycastTarget) {
  // A copy has its own address and needs its own entry.
  liveGraphics().insert(this);
}

Graphic::~Graphic() { liveGraphics().erase(this); }

bool Graphic::isLive(const Graphic* graphic) { return graphic && liveGraphics().count(graphic) > 0; }

void Graphic::configureGraphic(const nlohmann::json& settings, const char* owner) {
  mColor = UiSettings::color(settings, "color", mColor, owner);
  mRaycastTarget = UiSettings::flag(settings, "raycastTarget", mRaycastTarget, owner);
}

void CanvasGroup::configure(const nlohmann::json& settings) {
  // Goes through the setter so that the configured value is clamped.
  setAlpha(UiSettings::number(settings, "alpha", mAlpha, kTypeName));
  mBlocksRaycasts = UiSettings::flag(settings, "blocksRaycasts", mBlocksRaycasts, kTypeName);
}

void CanvasGroup::setAlpha(float alpha) { mAlpha = std::clamp(alpha, 0.0f, 1.0f); }
