#pragma once
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <string>

// Readers for the colour and number settings of render components: a bad value keeps the default and
// logs one line naming the component and key.
namespace RenderSettings {
// [r,g,b] or [r,g,b,a] with components 0..1.
glm::vec4 color(const nlohmann::json& settings, const char* key, const glm::vec4& fallback, const char* owner);
float number(const nlohmann::json& settings, const char* key, float fallback, const char* owner);
std::string text(const nlohmann::json& settings, const char* key, const std::string& fallback, const char* owner);
}  // namespace RenderSettings
