#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/ui/UiSettings.h"

void Graphic::configureGraphic(const nlohmann::json& settings, const char* owner) {
  mColor = UiSettings::color(settings, "color", mColor, owner);
  mRaycastTarget = UiSettings::flag(settings, "raycastTarget", mRaycastTarget, owner);
}

void CanvasGroup::configure(const nlohmann::json& settings) {
  setAlpha(UiSettings::number(settings, "alpha", mAlpha, kTypeName));
  mBlocksRaycasts = UiSettings::flag(settings, "blocksRaycasts", mBlocksRaycasts, kTypeName);
}

void CanvasGroup::setAlpha(float alpha) { mAlpha = std::clamp(alpha, 0.0f, 1.0f); }
