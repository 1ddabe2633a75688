#include "core/ResourcesTools.h"

#include <cctype>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace {
using PathTable = std::map<std::string, std::string, std::less<>>;

PathTable makePrefabPaths() {
  PathTable table;
  auto add = [&](const std::string& key, const std::string& folder) { table[key] = folder + key; };
  for (int i = 1; i <= 10; ++i) add("Locomotive" + std::to_string(i), "Prefabs/Train/");
  for (int i = 0; i <= 10; ++i) add("Cabin" + std::to_string(i), "Prefabs/Train/");
  for (const char* key : {"BasicBlock", "DropSmoke", "DropWater", "SmashHard", "SmashSoft", "SmashMiddle",
                          "BuildStone", "BuildWood", "BuildMetal"})
    add(key, "Prefabs/");
  add("Region0-1", "Prefabs/");
  for (int i = 1; i <= 5; ++i) add("Region1-" + std::to_string(i), "Prefabs/");
  for (int i = 1; i <= 7; ++i) add("Region2-" + std::to_string(i), "Prefabs/");
  for (int kind = 0; kind <= 10; ++kind)
    for (int variant = 1; variant <= 4; ++variant)
      add("Build" + std::to_string(kind) + "-" + std::to_string(variant), "Prefabs/");
  for (const char* key : {"Selected", "GoldUp", "GoldText"}) add(key, "Prefabs/");
  for (const std::string screen : {"BuildQueueIcon", "ResourcesAnimtion", "Help", "UnlockBuild", "GoldText",
                                   "BuildLock", "Build1", "Build2", "Build3", "UpgradeBuildButton", "Offline",
                                   "Gift", "Drone", "Treasure", "HelpDialog"})
    table["UI" + screen] = "Prefabs/UI/" + screen;
  return table;
}

// "ButtonEvolve" -> "button_evolve".
std::string snakeCase(std::string_view key) {
  std::string out;
  for (char c : key) {
    if (std::isupper(static_cast<unsigned char>(c)) && !out.empty()) out += '_';
    out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return out;
}

PathTable makeSpritePaths() {
  PathTable table;
  for (int n = 0; n <= 10; ++n) table["Resources" + std::to_string(n)] = "Images/resources_" + std::to_string(n);
  for (int kind = 0; kind <= 10; ++kind)
    for (int grade = 1; grade <= 4; ++grade)
      table["BuildIcon" + std::to_string(kind) + "-" + std::to_string(grade)] =
          "Images/build_icon_" + std::to_string(kind) + "_" + std::to_string(grade);
  for (int kind = 1; kind <= 5; ++kind)
    table["BuildIconLock" + std::to_string(kind) + "-1"] = "Images/build_icon_" + std::to_string(kind) + "_1_lock";
  for (const char* key : {"ButtonLock", "Button", "OnButton", "OffButton", "ButtonEvolve", "UpgradeBuildFillEvolve",
                          "UpgradeBuildFill", "OffMusic", "OnMusic", "OffSound", "OnSound", "OffVibrate",
                          "OnVibrate"})
    table[key] = "Images/" + snakeCase(key);
  for (int n = 1; n <= 5; ++n) table["BuildBar" + std::to_string(n)] = "Images/build_bar_" + std::to_string(n);
  return table;
}

template <class Asset>
using Cache = std::map<std::string, std::shared_ptr<const Asset>, std::less<>>;

Cache<GameObject>& prefabCache() {
  static Cache<GameObject> cache;
  return cache;
}

Cache<Sprite>& spriteCache() {
  static Cache<Sprite> cache;
  return cache;
}

// Cached asset, else the table's path loaded once; a failed load is not cached so a later call retries.
template <class Asset, class Loader>
std::shared_ptr<const Asset> load(std::string_view name, const PathTable& paths, Cache<Asset>& cache, Loader loader,
                                  const char* errorText) {
  if (auto cached = cache.find(name); cached != cache.end()) return cached->second;
  const auto entry = paths.find(name);
  if (entry == paths.end()) return nullptr;
  std::shared_ptr<const Asset> asset = loader(entry->second);
  if (!asset) {
    Log::write(errorText, name, " path:", entry->second);
    return nullptr;
  }
  cache.emplace(std::string(name), asset);
  return asset;
}
}  // namespace

const PathTable& ResourcesTools::prefabPaths() {
  static const PathTable table = makePrefabPaths();
  return table;
}

const PathTable& ResourcesTools::spritePaths() {
  static const PathTable table = makeSpritePaths();
  return table;
}

Template ResourcesTools::getPrefab(std::string_view name) {
  return load<GameObject>(name, prefabPaths(), prefabCache(), &Resources::loadTemplate, "loadPrefab error not find:");
}

ResourcesTools::SpriteRef ResourcesTools::getSprite(std::string_view name) {
  return load<Sprite>(name, spritePaths(), spriteCache(), &Resources::loadSprite, "loadSprite error not find:");
}

ResourcesTools::SpriteRef ResourcesTools::getBuildIconSprite(int32_t buildId, int32_t level) {
  return getSprite("BuildIcon" + std::to_string(buildId) + "-" + std::to_string(level));
}

ResourcesTools::SpriteRef ResourcesTools::getBuildLockIconSprite(int32_t buildId, int32_t /*level*/) {
  return getSprite("BuildIconLock" + std::to_string(buildId) + "-1");
}

ResourcesTools::SpriteRef ResourcesTools::getResourcesIconSprite(int32_t resourcesId) {
  return getSprite("Resources" + std::to_string(resourcesId));
}

void ResourcesTools::clearCache() {
  prefabCache().clear();
  spriteCache().clear();
}
