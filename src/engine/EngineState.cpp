/*
 * Resets the engine's process-wide singletons and modules one after another; reset runs
 * resetFrameLoop first and then restores what outlives a scene, such as preferences and fonts.
 */
#include "engine/EngineState.h"

#include "engine/Dump.h"
#include "engine/Engine.h"
#include "engine/Font.h"
#include "engine/FrameBench.h"
#include "engine/Input.h"
#include "engine/LocalClock.h"
#include "engine/PrefStore.h"
#include "engine/Resources.h"
#include "engine/Screen.h"
#include "engine/Shader.h"
#include "engine/ScriptDriver.h"
#include "engine/Time.h"
#include "engine/ui/EventSystem.h"

namespace EngineState {
void resetFrameLoop() {
  Engine& engine = Engine::instance();
  engine.reset();
  // Engine::reset leaves its scene's contents alone, so they are cleared here, and the scene is
  // made current again.
  engine.scene().clear();
  Scene::setCurrent(&engine.scene());
  Time::reset();
  Input::reset();
  LocalClock::useSystemClock();
  ScriptDriver::instance().reset();
  FrameBench::reset();
}

void reset() {
  resetFrameLoop();
  EventSystem::instance().reset();
  Screen::setSize(540, 960);
  Resources::setRoot("assets");
  PrefStore& prefs = PrefStore::instance();
  prefs.close();
  prefs.deleteAll();
  Dump::clear();
  Font::retryMissing();
  ProgramCache::setDirectory({});
}
}  // namespace EngineState
