#pragma once
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

// How the world's edges are smoothed: not at all, with several samples a pixel (where the context offers
// them; a GPU does it at little cost), or by drawing the box edges as lines over a copy of the drawn world
// (EdgeLinePass: the form a software rasteriser pays least for).
enum class EdgeSmoothing { None, Multisample, EdgeLines };
const char* edgeSmoothingName(EdgeSmoothing form);
// The form of that name; nothing for another name.
std::optional<EdgeSmoothing> edgeSmoothingFromName(std::string_view name);

// Readers for the colour and number settings of render components: a bad value keeps the default and
// logs one line naming the component and key.
namespace RenderSettings {
// [r,g,b] or [r,g,b,a] with components 0..1.
glm::vec4 color(const nlohmann::json& settings, const char* key, const glm::vec4& fallback, const char* owner);
float number(const nlohmann::json& settings, const char* key, float fallback, const char* owner);
std::string text(const nlohmann::json& settings, const char* key, const std::string& fallback, const char* owner);
}  // namespace RenderSettings
