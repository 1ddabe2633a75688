/*
 * Looks a path up in one process-wide table and goes to Resources only on a miss, storing the
 * answer before returning it.
 */
#include "engine/ui/SpriteCache.h"

#include <map>
#include <string>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace {
std::map<std::string, std::shared_ptr<const Sprite>, std::less<>>& cache() {
  static std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> table;
  return table;
}
}  // namespace

namespace SpriteCache {
std::shared_ptr<const Sprite> load(std::string_view path) {
  auto& table = cache();
  if (const auto found = table.find(path); found != table.end()) return found->second;
  auto sprite = Resources::loadSprite(path);
  if (!sprite) Log::write("SpriteCache: no sprite at ", Resources::root(), "/", path, "; drawing plain colour");
  // A null answer is stored too, so a missing path is neither searched for nor logged again until
  // clear().
  table.emplace(std::string(path), sprite);
  return sprite;
}

void clear() { cache().clear(); }
}  // namespace SpriteCache
