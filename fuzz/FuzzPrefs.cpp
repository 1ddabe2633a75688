// The loading of every preference key: the input is a store, one "key=value" a line, and the real game
// starts from it and plays a few frames. Whatever the stored texts, it starts, never crashes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "core/GameSetup.h"
#include "core/Player.h"
#include "core/ResourcesTools.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/LocalClock.h"
#include "engine/PrefStore.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace {
constexpr int kFrames = 4;

void setUpOnce() {
  static const bool ready = [] {
    Resources::setRoot(TRACKFALL_ASSET_DIR);
    Engine::instance().setBackend(std::make_unique<HeadlessBackend>(1.0f / 30.0f));
    GameSetup::registerComponents();
    return true;
  }();
  (void)ready;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  setUpOnce();
  PrefStore& store = PrefStore::instance();  // never opened: the store lives in memory
  store.deleteAll();
  const std::string text(reinterpret_cast<const char*>(data), size);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    const size_t equals = line.find('=');
    if (equals != std::string::npos) store.set(line.substr(0, equals), line.substr(equals + 1));
    start = end + 1;
  }
  Engine& engine = Engine::instance();
  engine.scene().clear();
  Scene::setCurrent(&engine.scene());
  Time::reset();
  Input::reset();
  LocalClock::set(1'800'000'000);
  Player::getInstance().reset();
  if (GameSetup::loadMainScene())
    for (int frame = 0; frame < kFrames; ++frame) engine.step();
  engine.scene().clear();
  return 0;
}
