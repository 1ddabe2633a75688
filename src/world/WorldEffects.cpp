/*
 * Registers scene components with the engine's registry and spawns named effect prefabs into the
 * current scene, each removed again by an attached AutoDelete.
 */
#include "world/WorldEffects.h"

#include "core/ResourcesTools.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "world/Attach.h"
#include "engine/ComponentRegistry.h"
#include "world/AutoDelete.h"
#include "world/BlockGoldTextScript.h"
#include "world/BlockGoldUpScript.h"
#include "world/Drone.h"
#include "world/Glinting.h"
#include "world/MaterialGlinting.h"

void registerWorldEffects() {
  ComponentRegistry::add<BlockGoldUpScript>();
  ComponentRegistry::add<BlockGoldTextScript>();
  ComponentRegistry::add<Drone>();
  ComponentRegistry::add<AutoDelete>();
  ComponentRegistry::add<MaterialGlinting>();
  ComponentRegistry::add<Glinting>();
}

GameObject* spawnTaggedEffect(std::string_view name, const glm::vec3& position) {
  if (!ResourcesTools::hasPrefab(name)) return nullptr;
  Template prototype = ResourcesTools::getPrefab(name);
  // A catalogued name can still yield an empty template, which must not be dereferenced below.
  if (!prototype) return nullptr;
  // glm's quaternion constructor takes w first, so this is the identity rotation.
  GameObject* effect = Scene::current().instantiate(*prototype, position, glm::quat(1, 0, 0, 0));
  attachComponent<AutoDelete>(*effect);
  return effect;
}
