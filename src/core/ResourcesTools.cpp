#include "core/ResourcesTools.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace {
using PathTable = ResourcesTools::PathTable;

// The two tables as the catalogue document gives them: {"prefabs": {group: {key: path}}, "sprites": {...}}.
// The groups only order the document for its readers; a key is looked up across all of them.
struct Catalogue {
  PathTable prefabs;
  PathTable sprites;
  std::string error;
};

// Adds every entry of one table's groups; an entry that is not a path, or a key already taken, is left out.
void readTable(const nlohmann::ordered_json& groups, const char* tableName, PathTable& table) {
  for (const auto& [group, entries] : groups.items()) {
    const std::string where = std::string("Catalogue: ") + tableName + "/" + group;
    if (!entries.is_object()) {
      Log::write(where, " is not an object of key: path entries; its keys answer none");
      continue;
    }
    for (const auto& [key, path] : entries.items()) {
      if (!path.is_string() || path.get_ref<const std::string&>().empty()) {
        Log::write(where, "/", key, " is not a package path; the key answers none");
      } else if (!table.emplace(key, path.get<std::string>()).second) {
        Log::write(where, "/", key, " repeats a key; the first path is kept");
      }
    }
  }
}

Catalogue readCatalogue() {
  Catalogue catalogue;
  const std::optional<std::string> text = Resources::loadText("Catalogue");
  // Ordered, so that of a key named twice the first in the document wins.
  const nlohmann::ordered_json document = text ? nlohmann::ordered_json::parse(*text, nullptr, false) : nlohmann::ordered_json();
  if (!text) {
    catalogue.error = "Catalogue: the document is missing from " + Resources::root();
  } else if (document.is_discarded() || !document.is_object()) {
    catalogue.error = "Catalogue: the document is not a JSON object";
  } else {
    for (const char* table : {"prefabs", "sprites"})
      if (!document.contains(table) || !document[table].is_object())
        catalogue.error = std::string("Catalogue: \"") + table + "\" is not an object of groups";
  }
  if (!catalogue.error.empty()) {
    Log::write("ResourcesTools: ", catalogue.error, "; every template and sprite key answers none");
    return catalogue;
  }
  readTable(document["prefabs"], "prefabs", catalogue.prefabs);
  readTable(document["sprites"], "sprites", catalogue.sprites);
  return catalogue;
}

// Read again after clearCache() or when the package root has moved; the tables stay the same objects, so
// references to them stay good.
bool gCatalogueRead = false;

const Catalogue& catalogue() {
  static Catalogue catalogue;
  static std::string readFrom;
  if (!gCatalogueRead || readFrom != Resources::root()) {
    catalogue = readCatalogue();
    readFrom = Resources::root();
    gCatalogueRead = true;
  }
  return catalogue;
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

const PathTable& ResourcesTools::prefabPaths() { return catalogue().prefabs; }

const PathTable& ResourcesTools::spritePaths() { return catalogue().sprites; }

bool ResourcesTools::catalogueLoaded() { return catalogue().error.empty(); }

const std::string& ResourcesTools::catalogueError() { return catalogue().error; }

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
  gCatalogueRead = false;
}
