/*
 * Builds a station from its child layers in order, with one StationBuildQueue per layer. init
 * hides the blocks, fills the queues and records the centre of the first layer at ground height;
 * active then shows the station. Each updateItem call, made directly or through build, shows one
 * block with a DropScript, or moves on when the current layer is used up.
 */
#include "world/StationScript.h"

#include "core/GameFlags.h"
#include "engine/GameObject.h"
#include "world/BuildUtil.h"
#include "world/DropScript.h"
#include "world/WorldEvents.h"

namespace {
// Average world x and z of a layer's cells; a layer without cells answers its own position.
glm::vec3 layerCentre(const GameObject* layer) {
  // This also keeps the division below from meeting a count of zero.
  if (layer->childCount() == 0) return layer->position();
  glm::vec3 sum(0.0f);
  for (const auto& cell : layer->children()) sum += cell->position();
  return sum / static_cast<float>(layer->childCount());
}
}  // namespace

void StationScript::init() {
  GameObject& station = *gameObject();
  mLayerList.clear();
  for (const auto& layer : station.children()) {
    mLayerList.push_back(layer.get());
    layer->setActive(false);
  }
  mFinish = false;
  mQueueList.clear();
  for (GameObject* layer : mLayerList) {
    mQueueList.emplace_back();
    // The queue's init switches the layer on again and leaves its blocks hidden, so the layers
    // must be hidden before this loop, not after it.
    mQueueList.back().init(layer);
  }
  mLayerIndex = 0;
  station.setActive(false);
  const glm::vec3 centre = mLayerList.empty() ? station.position() : layerCentre(mLayerList.front());
  mCenterPoint = glm::vec3(centre.x, 0.0f, centre.z);
}

int StationScript::count() const {
  int total = 0;
  for (const auto& queue : mQueueList) total += queue.count();
  return total;
}

void StationScript::active() { gameObject()->setActive(true); }

int StationScript::area() const {
  return mLayerList.empty() ? 0 : static_cast<int>(mLayerList.front()->childCount());
}

// Looks the layer up by name, whereas area and the centre point use the first child.
float StationScript::trainPositionX() const {
  const GameObject* layer = gameObject()->find("Layer1");
  return layer ? layerCentre(layer).x : gameObject()->position().x;
}

bool StationScript::updateItem() {
  if (mLayerIndex < static_cast<int>(mQueueList.size())) {
    if (GameObject* block = mQueueList[static_cast<size_t>(mLayerIndex)].next()) {
      WorldEvents::listener().countBlock();
      const glm::vec3 p = block->position();
      mBuildPosition = glm::vec3(p.x, 0.0f, p.z);
      block->setActive(true);
      block->addComponent<DropScript>()->setDistance(gameObject()->position().y);
      return false;
    }
  }
  // With one layer of two blocks, calls 1 and 2 place them, call 3 raises mLayerIndex to 1, and
  // call 4 sets mFinish and returns true.
  nextLayer();
  return mFinish;
}

void StationScript::nextLayer() {
  if (mLayerIndex < static_cast<int>(mQueueList.size()))
    ++mLayerIndex;
  else
    mFinish = true;
}

void StationScript::build() {
  if (mFinish) return;
  const int count = BuildUtil::getInstance().getDropCount("Station", GameFlags::PLAYER_TOUCH, GameFlags::SPEED_UP);
  // A change of layer uses up one of the count: with 4 steps and one block left, that block is
  // placed, the layer changes, and two blocks of the next layer can follow.
  for (int i = 0; i < count; ++i)
    if (updateItem()) return;
}
