/*
 * Fills the shared pulse settings, passing each field's current value along as the default;
 * brightness and rate are not range-checked here, so a component that needs limits applies them
 * afterwards, as Glinting does.
 */
#include "world/GlintComponent.h"

#include <nlohmann/json.hpp>

#include "engine/RenderSettings.h"

void GlintComponent::configureGlint(const nlohmann::json& settings, const char* owner) {
  color = RenderSettings::color(settings, "color", color, owner);
  minBrightness = RenderSettings::number(settings, "minBrightness", minBrightness, owner);
  maxBrightness = RenderSettings::number(settings, "maxBrightness", maxBrightness, owner);
  rate = RenderSettings::number(settings, "rate", rate, owner);
  _keyword = RenderSettings::text(settings, "_keyword", _keyword, owner);
  _colorName = RenderSettings::text(settings, "_colorName", _colorName, owner);
}
