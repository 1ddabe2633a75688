/*
 * Spawns icons on the effect layer and sends them to widgets on the main canvas. Each launch looks
 * up its end point by widget path, instantiates a template and attaches an animation component,
 * whose init gives it the target. The building icon then moves and destroys itself, so no list of
 * running effects is kept; dumpState finds them by walking the layer's children. A missing
 * template or start widget is logged and the effect dropped, and without a bound layer the
 * launches do nothing.
 */
#include "screens/Effect.h"

#include "core/GameFlags.h"
#include "core/Player.h"
#include "core/ResourcesTools.h"
#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Image.h"
#include "screens/BuildButtonAnimtion.h"
#include "screens/ResourcesAnimtion.h"

namespace {
constexpr int32_t kLastResourceTarget = 10;

// A template instantiated under `parent` keeping its local layout, then put at a world position.
GameObject* spawn(const char* key, GameObject* parent, const glm::vec3& position) {
  Template prototype = ResourcesTools::getPrefab(key);
  if (!prototype) {
    Log::write("Effect: no template ", key, "; the effect is left out");
    return nullptr;
  }
  GameObject* object = parent->scene()->instantiate(*prototype, parent);
  object->setPosition(position);
  return object;
}
}  // namespace

void Effect::setTransform(GameObject* transform, GameObject* canvas) {
  mTransformDictionary.reset(transform);
  mTransformDictionary.bindNode("Canvas", canvas);
  mTransformDictionary.bind("SpeedUp", transform, "SpeedUp", "Effect");
  // The layer stays active, since effects spawned beneath it need an active parent to show; the
  // overlay is therefore hidden on its own.
  transform->setActive(true);
  showSpeedUp(false);
}

void Effect::showSpeedUp(bool show) { mTransformDictionary.setActive("SpeedUp", show); }

// Gives a canvas widget's world position. A missing widget is logged and yields the origin, so an
// effect bound for it still flies, only to that point.
glm::vec3 Effect::canvasPosition(const std::string& path) const {
  const GameObject* canvas = mTransformDictionary.node("Canvas");
  const GameObject* node = canvas ? canvas->find(path) : nullptr;
  if (!node) {
    Log::write("Effect: no ", path, " on the canvas");
    return glm::vec3(0.0f);
  }
  return node->position();
}

// Here `id` only chooses the slot where the flight starts; the picture comes from `buildId`.
void Effect::addBuildButtonAnimtion(int32_t buildId, int32_t id, int32_t end) {
  const GameObject* canvas = mTransformDictionary.node("Canvas");
  if (!canvas) return;
  launchBuildQueueIcon(buildId, canvas->find("Main/Bottom/BuildList/Item" + std::to_string(id)), end);
}

void Effect::addBuildButtonAnimtionByBuildMenu(int32_t buildId, int32_t id, int32_t end) {
  const GameObject* canvas = mTransformDictionary.node("Canvas");
  const GameObject* content = canvas ? canvas->find("Build/Menu/Scroll View/Viewport/Content") : nullptr;
  // This is the name BuildMenu::addRow gives its rows, and "Icon/Icon" below is the row's building
  // picture.
  const GameObject* row = content ? content->find("Build" + std::to_string(id) + "(Clone)") : nullptr;
  launchBuildQueueIcon(buildId, row ? row->find("Icon/Icon") : nullptr, end);
}

// Both callers pass on a null start when their lookup fails, so that case is logged here once for
// both.
void Effect::launchBuildQueueIcon(int32_t buildId, const GameObject* start, int32_t end) {
  GameObject* layer = mTransformDictionary.node("Self");
  if (!layer) return;
  if (!start) {
    Log::write("Effect: no start widget for the queue icon of building ", buildId);
    return;
  }
  GameObject* icon = spawn("UIBuildQueueIcon", layer, start->position());
  if (!icon) return;
  if (Image* image = icon->getComponent<Image>())
    image->setSprite(ResourcesTools::getBuildIconSprite(buildId, Player::getInstance().getBuildGrade(buildId)));
  // The component stands idle until init. With `end` 3 the icon flies to Queue3, and on landing
  // flushes the queue up to slot 3.
  icon->addComponent<BuildButtonAnimtion>()->init(end, canvasPosition("Main/Top/BuildingQueue/Queue" + std::to_string(end)));
}

void Effect::addResourcesAnimtion(int32_t id) {
  // A catch-up behind the loading screen may finish hundreds of sites: no bursts for them.
  if (GameFlags::Loading) return;
  GameObject* layer = mTransformDictionary.node("Self");
  if (!layer) return;
  // A burst starts at the layer's own position, whatever its id; the id decides where it ends.
  GameObject* burst = spawn("UIResourcesAnimtion", layer, layer->position());
  if (!burst) return;
  burst->addComponent<ResourcesAnimtion>()->init(id, getResourcesAnimtionPosition(id));
}

// Id 4 leads to the icon of Res4. An id below 0 or above 10 has no counter and gives the origin
// without a log line.
glm::vec3 Effect::getResourcesAnimtionPosition(int32_t id) const {
  if (id == 0) return canvasPosition("Main/Top/Gold/Gold");
  if (id >= 1 && id <= kLastResourceTarget)
    return canvasPosition("Main/Top/Resources/List/Res" + std::to_string(id) + "/Icon");
  return glm::vec3(0.0f);
}

nlohmann::json Effect::dumpState() const {
  nlohmann::json icons = nlohmann::json::array();
  nlohmann::json bursts = nlohmann::json::array();
  auto vector = [](const glm::vec3& v) { return nlohmann::json{v.x, v.y, v.z}; };
  if (const GameObject* layer = mTransformDictionary.node("Self")) {
    for (const auto& child : layer->children()) {
      // A destroyed child may still be listed under the layer; it no longer counts as in flight.
      if (child->isDestroyed()) continue;
      if (const auto* icon = child->getComponent<BuildButtonAnimtion>())
        icons.push_back({{"mInit", icon->mInit},
                         {"end", icon->end},
                         {"position", vector(child->position())},
                         {"mEndPosition", vector(icon->mEndPosition)}});
      if (const auto* burst = child->getComponent<ResourcesAnimtion>()) {
        int flying = 0;
        // The condition covers both tests: a part adds 1 only when it is active and not destroyed.
        for (const auto& part : child->children()) flying += part->activeSelf() && !part->isDestroyed() ? 1 : 0;
        bursts.push_back({{"mInit", burst->mInit},
                          {"mId", burst->mId},
                          {"mEndPosition", vector(burst->mEndPosition)},
                          {"mAnimtionFinish", burst->mAnimtionFinish},
                          {"mMoveFinish", burst->mMoveFinish},
                          {"icons", flying}});
      }
    }
  }
  const GameObject* overlay = mTransformDictionary.node("SpeedUp");
  // An overlay that was not found reads as false, the same as a hidden one.
  return {{"SpeedUp", overlay && overlay->activeSelf()}, {"BuildButtonAnimtion", icons}, {"ResourcesAnimtion", bursts}};
}
