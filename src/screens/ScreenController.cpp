/*
 * Gives each screen its shared life: wire() finds the root, has the subclass bind its widgets in
 * attach() and adds the dump section, after which open(), close() and isOpen() work on the widget
 * bound as "Self". Button presses pass through accept() for the sound and send() for the report,
 * with press() doing both in that order.
 */
#include "screens/ScreenController.h"

#include <nlohmann/json.hpp>
#include <vector>

#include "core/Game.h"
#include "engine/Dump.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "core/AudioSourceManager.h"
#include "screens/ScreenTable.h"

namespace {
constexpr const char* kRefuseSound = "ui_button3";
constexpr const char* kWindowSound = "ui_window";

void playSound(const std::string& name) { AudioSourceManager::getInstance()->playSound(name); }
}  // namespace

void ScreenController::wire(GameObject* canvas) {
  GameObject* root = mCanvasChild.empty() ? canvas : canvas->find(mCanvasChild);
  if (!root) {
    Log::write(mClassName, ": the canvas has no ", mCanvasChild, "; the screen stays unbound");
    return;
  }
  // A missing root returns before this point, so attach() can count on a non-null root and no dump
  // section is added for a screen left unbound.
  attach(root, canvas);
  Dump::addSection(mClassName, [this] { return dumpState(); });
}

void ScreenController::open() {
  playSound(kWindowSound);
  mTransformDictionary.setActive("Self", true);
}

void ScreenController::close() {
  playSound(kWindowSound);
  mTransformDictionary.setActive("Self", false);
}

bool ScreenController::isOpen() const {
  const GameObject* root = mTransformDictionary.node("Self");
  return root && root->activeSelf();
}

nlohmann::json ScreenController::dumpState() const { return mTransformDictionary.dump(); }

void ScreenController::accept() const {
  if (ScreenTable::current().handles(mMenuName)) playSound(mAcceptSound);
}

void ScreenController::refuse() { playSound(kRefuseSound); }

namespace {
std::vector<void (*)()>& resets() {
  static std::vector<void (*)()> made;
  return made;
}
}  // namespace

void ScreenController::addReset(void (*reset)()) { resets().push_back(reset); }

void ScreenController::resetAll() {
  // The list is swapped out first, so a screen made while the old ones are being deleted registers
  // in the emptied list instead of growing the vector under this loop.
  std::vector<void (*)()> made;
  made.swap(resets());
  for (auto reset : made) reset();
}

void ScreenController::send(const std::string& name, int32_t index) const {
  if (Game::onButtonClick) Game::onButtonClick(mMenuName, name, index);
}

void ScreenController::press(const std::string& name, int32_t index) const {
  accept();
  send(name, index);
}
