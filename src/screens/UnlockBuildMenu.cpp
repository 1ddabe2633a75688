/*
 * Announces buildings one at a time with an object instantiated from a template under "Canvas".
 * open() either creates the notice or queues it, and update() moves the queue on, hides or shows
 * the current object and closes it on a tap. mOpen means that a notice exists, even while hidden,
 * whereas isOpen() also requires its object to be active. setTransform() has to run first, because
 * create() needs the bound canvas.
 */
#include "screens/UnlockBuildMenu.h"

#include <nlohmann/json.hpp>
#include <string>

#include "core/AudioSourceManager.h"
#include "core/GameFlags.h"
#include "core/Language.h"
#include "core/Player.h"
#include "core/ResourcesTools.h"
#include "core/Util.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "offers/GameHelp.h"
#include "screens/ScreenTable.h"

void UnlockBuildMenu::setTransform(GameObject* transform) {
  // Binding anew forgets the current notice and the queue without destroying any object.
  mTransformDictionary.clear();
  mTransformDictionary.bindNode("Canvas", transform);
  mOpen = false;
  mWaiting.clear();
}

void UnlockBuildMenu::open(int32_t buildId, int32_t resourcesId, double number) {
  const Notice notice{buildId, resourcesId, number};
  if (mOpen) {
    mWaiting.push_back(notice);
    return;
  }
  create(notice);
}

void UnlockBuildMenu::create(const Notice& notice) {
  GameObject* canvas = mTransformDictionary.node("Canvas");
  Template prototype = ResourcesTools::getPrefab("UIUnlockBuild");
  if (!canvas || !prototype) {
    Log::write("UnlockBuildMenu: no ", canvas ? "template UIUnlockBuild" : "canvas", "; building ", notice.buildId,
               " is not announced");
    // mOpen stays false here, and update() still removes the notice from the queue, so a notice
    // that cannot be built is dropped rather than tried again every frame.
    return;
  }
  GameObject* self = canvas->scene()->instantiate(*prototype, canvas);
  self->setName("UIUnlockBuild(Clone)");
  self->setPosition(canvas->position());
  mTransformDictionary.bindNode("Self", self);
  const WidgetMap& widgets = mTransformDictionary;
  const std::string owner = className();
  for (const char* key : {"Icon", "Title", "Name", "Resources/Text", "Resources/Icon", "Gold/Text", "Gold/Icon"})
    mTransformDictionary.bind(key, self, key, owner);

  const Language& language = Language::getInstance();
  // The icon follows the player's present grade of the building, read when the notice is created
  // and not when it was queued.
  widgets.setSprite("Icon", ResourcesTools::getBuildIconSprite(notice.buildId,
                                                               Player::getInstance().getBuildGrade(notice.buildId)));
  widgets.setText("Title", language.getText(148));
  widgets.setText("Name", language.getText(notice.buildId));
  widgets.setText("Resources/Text", language.getText(120));
  widgets.setSprite("Resources/Icon", ResourcesTools::getResourcesIconSprite(notice.resourcesId));
  widgets.imageText("Resources/Icon", "Resources/Text", WidgetMap::IconText::TextFirst);
  widgets.setText("Gold/Text", "+" + Util::formatNumber(notice.number, GameFlags::HASHTAG));
  widgets.imageText("Gold/Icon", "Gold/Text", WidgetMap::IconText::TextFirst);
  // Hidden from the start if something is in the way; update() later finds the object inactive,
  // plays the sound and shows it.
  if (isHeldBack()) self->setActive(false);
  mOpen = true;
}

void UnlockBuildMenu::close() {
  if (GameObject* self = mTransformDictionary.node("Self")) self->scene()->destroy(self);
  // "Canvas" is left bound on purpose, since the next create() needs it as parent. Without an
  // object only the keys and mOpen are cleared, which is what update() relies on when the object
  // is already gone.
  for (const char* key :
       {"Self", "Icon", "Title", "Name", "Resources/Text", "Resources/Icon", "Gold/Text", "Gold/Icon"})
    mTransformDictionary.remove(key);
  mOpen = false;
}

bool UnlockBuildMenu::isHeldBack() {
  // Asked through the screen table: a dialog that is not part of the game holds nothing back.
  const ScreenTable& screens = ScreenTable::current();
  return GameFlags::Loading || screens.isScreenOpen("GameHelp") || screens.isScreenOpen("OfflineMenu") ||
         screens.isScreenOpen("GiftMenu");
}

void UnlockBuildMenu::update() {
  if (!mOpen && !mWaiting.empty()) {
    // create() takes a reference to the front element, so the element may be popped only after the
    // call.
    create(mWaiting.front());
    mWaiting.pop_front();
  }
  if (!mOpen) return;
  GameObject* self = mTransformDictionary.node("Self");
  if (!self) {
    // Its object went with the scene: nothing left to show.
    close();
    return;
  }
  if (isHeldBack()) {
    if (self->activeSelf()) self->setActive(false);
    return;
  }
  if (!self->activeSelf()) {
    AudioSourceManager::getInstance()->playSound("ui_unlock");
    self->setActive(true);
  }
  if (Input::getMouseButtonUp()) {
    // Closing first clears mOpen, so the next update() can create the following notice. If the
    // help is open by then, isHeldBack() keeps that notice hidden until it closes.
    close();
    GameHelp::getInstance()->showHelp(2);
  }
}

bool UnlockBuildMenu::isOpen() const {
  const GameObject* self = mTransformDictionary.node("Self");
  return self && self->activeSelf();
}

nlohmann::json UnlockBuildMenu::dumpState() const {
  nlohmann::json state = ScreenController::dumpState();
  state["mOpen"] = mOpen;
  state["waiting"] = mWaiting.size();
  state["isOpen"] = isOpen();
  return state;
}
