#include "core/GameSetup.h"

#include "engine/Camera.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace GameSetup {
void registerComponents() { ComponentRegistry::add<Camera>(); }

bool loadMainScene() {
  Template scene = Resources::loadTemplate("Scenes/Main");
  if (!scene) {
    Log::write("GameSetup: cannot load the main scene Scenes/Main from ", Resources::root());
    return false;
  }
  // The template's top-level children become the scene's top-level objects.
  for (const auto& child : scene->children()) Engine::instance().scene().instantiate(*child);
  return true;
}
}  // namespace GameSetup
