#pragma once
#include <memory>
#include <string_view>

#include "engine/Assets.h"

// Sprites named by widget templates, each decoded once per run. A missing sprite is logged once and
// answers null (the widget then draws its plain colour).
namespace SpriteCache {
std::shared_ptr<const Sprite> load(std::string_view path);
void clear();
}  // namespace SpriteCache
