#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Assets.h"

// The one place where a short asset key becomes a packaged asset. Every asset is read at most once per run.
class ResourcesTools {
 public:
  using SpriteRef = std::shared_ptr<const Sprite>;

  // None for an unknown key (silently) or a missing asset (with a log line).
  static Template getPrefab(std::string_view name);
  static SpriteRef getSprite(std::string_view name);
  // "BuildIcon" + buildId + "-" + level; callers pass the kind's icon grade as level.
  static SpriteRef getBuildIconSprite(int32_t buildId, int32_t level);
  // "BuildIconLock" + buildId + "-1"; every level shares the one locked icon.
  static SpriteRef getBuildLockIconSprite(int32_t buildId, int32_t level);
  static SpriteRef getResourcesIconSprite(int32_t resourcesId);

  // The fixed key → package path tables.
  static const std::map<std::string, std::string, std::less<>>& prefabPaths();
  static const std::map<std::string, std::string, std::less<>>& spritePaths();
  static bool hasPrefab(std::string_view name) { return prefabPaths().count(name) > 0; }

  // Forgets every loaded asset (tests, asset root changes).
  static void clearCache();
};
