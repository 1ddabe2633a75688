#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/Assets.h"

// The one place where a short asset key becomes a packaged asset. Every asset is read at most once per run.
// The key → package path tables come from the catalogue document "Catalogue", which the asset generators read
// too, so the game and the packaged files cannot drift apart.
class ResourcesTools {
 public:
  using SpriteRef = std::shared_ptr<const Sprite>;
  using PathTable = std::map<std::string, std::string, std::less<>>;

  // None for an unknown key (silently) or a missing asset (with a log line).
  static Template getPrefab(std::string_view name);
  static SpriteRef getSprite(std::string_view name);
  // "BuildIcon" + buildId + "-" + level; callers pass the kind's icon grade as level.
  static SpriteRef getBuildIconSprite(int32_t buildId, int32_t level);
  // "BuildIconLock" + buildId + "-1"; every level shares the one locked icon.
  static SpriteRef getBuildLockIconSprite(int32_t buildId, int32_t level);
  static SpriteRef getResourcesIconSprite(int32_t resourcesId);

  // The key → package path tables, read from the catalogue at first use. A missing or damaged catalogue leaves
  // them empty (every key then answers none); a damaged entry leaves out that key. Both are logged once.
  static const PathTable& prefabPaths();
  static const PathTable& spritePaths();
  static bool hasPrefab(std::string_view name) { return prefabPaths().count(name) > 0; }
  // Whether the catalogue document could be read; when not, why, in one line that begins "Catalogue:".
  static bool catalogueLoaded();
  static const std::string& catalogueError();

  // Forgets every loaded asset and the catalogue itself (tests, asset root changes).
  static void clearCache();
};
