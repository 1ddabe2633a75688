#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Assets.h"

// Packaged resources, addressed by path without extension ("Prefabs/Region1-1", "Images/button").
// Nothing is cached here; callers that want caching keep what they load.
namespace Resources {
void setRoot(std::string directory);
const std::string& root();

// A text, design or template document larger than this is refused with a line.
constexpr std::size_t kLargestText = std::size_t{16} << 20;

// Text document: tries the path as given, then with ".txt" and ".json".
std::optional<std::string> loadText(std::string_view path);
// Object template from JSON; null when missing or malformed (with a log line naming file and entry).
Template loadTemplate(std::string_view path);
// Builds a template from JSON already in memory; `origin` names it in log lines.
std::unique_ptr<GameObject> parseTemplate(std::string_view text, std::string_view origin);
std::shared_ptr<const Sprite> loadSprite(std::string_view path);
// WAV (PCM 16-bit) or Ogg Vorbis.
std::shared_ptr<const AudioClip> loadAudioClip(std::string_view path);
}  // namespace Resources
