#pragma once
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

// Readers for widget settings in templates: a missing key gives the fallback; a bad value gives the
// fallback and one log line naming the widget type and key, so a typo never stops a scene from loading.
namespace UiSettings {
glm::vec2 vec2(const nlohmann::json& settings, const char* key, const glm::vec2& fallback, const char* owner);
glm::vec4 vec4(const nlohmann::json& settings, const char* key, const glm::vec4& fallback, const char* owner);
// [r, g, b], [r, g, b, a] (0..1) or "#RRGGBB" / "#RRGGBBAA".
glm::vec4 color(const nlohmann::json& settings, const char* key, const glm::vec4& fallback, const char* owner);
float number(const nlohmann::json& settings, const char* key, float fallback, const char* owner);
bool flag(const nlohmann::json& settings, const char* key, bool fallback, const char* owner);
std::string text(const nlohmann::json& settings, const char* key, const std::string& fallback, const char* owner);
// "#RRGGBB" or "#RRGGBBAA"; none for anything else.
std::optional<glm::vec4> parseHexColor(std::string_view text);
}  // namespace UiSettings
