/*
 * Turns names and JSON values into render settings. The three JSON readers take the same path: a
 * missing key gives the fallback silently, a value of the wrong type gives it with a log line, and
 * a fitting value is converted.
 */
#include "engine/RenderSettings.h"

#include <algorithm>

#include "engine/Log.h"

const char* edgeSmoothingName(EdgeSmoothing form) {
  switch (form) {
    case EdgeSmoothing::Multisample:
      return "multisample";
    case EdgeSmoothing::EdgeLines:
      return "edge-lines";
    case EdgeSmoothing::None:
      break;
  }
  // Reached by None and by a number outside the enum.
  return "none";
}

std::optional<EdgeSmoothing> edgeSmoothingFromName(std::string_view name) {
  // Compares with the texts of edgeSmoothingName, so both directions agree. A new form must join
  // this list too, or its name is not found.
  for (EdgeSmoothing form : {EdgeSmoothing::None, EdgeSmoothing::Multisample, EdgeSmoothing::EdgeLines})
    if (name == edgeSmoothingName(form)) return form;
  return std::nullopt;
}

namespace RenderSettings {
glm::vec4 color(const nlohmann::json& settings, const char* key, const glm::vec4& fallback, const char* owner) {
  // When settings is not a JSON object, find() gives end(), so that case also returns the fallback
  // without a log line.
  const auto found = settings.find(key);
  if (found == settings.end()) return fallback;
  const bool shapeOk = found->is_array() && (found->size() == 3 || found->size() == 4) &&
                       std::all_of(found->begin(), found->end(), [](const auto& v) { return v.is_number(); });
  if (!shapeOk) {
    Log::write(owner, ": \"", key, "\" must be [r, g, b] or [r, g, b, a], got ", found->dump());
    return fallback;
  }
  // Starting from ones makes a three-part colour opaque: [2, 0.5, 0] becomes (1, 0.5, 0, 1).
  glm::vec4 value(1.0f);
  for (size_t i = 0; i < found->size(); ++i) value[static_cast<int>(i)] = std::clamp((*found)[i].get<float>(), 0.0f, 1.0f);
  return value;
}

float number(const nlohmann::json& settings, const char* key, float fallback, const char* owner) {
  const auto found = settings.find(key);
  if (found == settings.end()) return fallback;
  if (!found->is_number()) {
    Log::write(owner, ": \"", key, "\" must be a number, got ", found->dump());
    return fallback;
  }
  return found->get<float>();
}

std::string text(const nlohmann::json& settings, const char* key, const std::string& fallback, const char* owner) {
  const auto found = settings.find(key);
  if (found == settings.end()) return fallback;
  if (!found->is_string()) {
    Log::write(owner, ": \"", key, "\" must be a text, got ", found->dump());
    return fallback;
  }
  return found->get<std::string>();
}
}  // namespace RenderSettings
