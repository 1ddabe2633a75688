/*
 * Runs the options dialog, whose switches each update their pictures, the preference store and the
 * live setting in one call. setTransform() binds the widgets and handlers and leaves the dialog
 * closed; applyStoredSettings() needs those bindings to show the stored state and therefore comes
 * after it. A tap reads the current setting, inverts it and goes through the same setters as the
 * start-up path, so picture, store and setting change together. Closing and deleting are also
 * reported to the game with send().
 */
#include "screens/OptionsMenu.h"

#include <nlohmann/json.hpp>
#include <string>

#include "core/AudioSourceManager.h"
#include "core/GameFlags.h"
#include "core/Language.h"
#include "core/ResourcesTools.h"
#include "core/Util.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/PrefStore.h"
#include "engine/ui/Button.h"

#ifndef TRACKFALL_PRIVACY_POLICY_URL
#error "TRACKFALL_PRIVACY_POLICY_URL is a build setting"
#endif
#ifndef TRACKFALL_TERMS_OF_SERVICE_URL
#error "TRACKFALL_TERMS_OF_SERVICE_URL is a build setting"
#endif

namespace {
struct MenuWidget {
  const char* key;
  const char* path;
};

// Below the root's child Menu.
const MenuWidget kWidgets[] = {{"Close", "Close"},
                               {"Title", "Title"},
                               {"Sound", "Sound"},
                               {"SoundIcon", "Sound/Icon"},
                               {"Vibrate", "Vibrate"},
                               {"VibrateIcon", "Vibrate/Icon"},
                               {"Music", "Music"},
                               {"MusicIcon", "Music/Icon"},
                               {"Leaderboard", "Leaderboard"},
                               {"LeaderboardText", "Leaderboard/Text"},
                               {"RestorePurchases", "RestorePurchases"},
                               {"RestorePurchasesText", "RestorePurchases/Text"},
                               {"PrivacyPolicy", "PrivacyPolicy"},
                               {"PrivacyPolicyText", "PrivacyPolicy/Text"},
                               {"TermsOfService", "TermsOfService"},
                               {"TermsOfServiceText", "TermsOfService/Text"},
                               {"Delete", "Delete"}};

// The stored form of a switch. Reading compares with exactly "true", so any other text counts as
// false.
const char* boolText(bool value) { return value ? "true" : "false"; }
}  // namespace

// The root must not be null. Without a Menu child nothing is bound, but the method runs on to its
// end.
void OptionsMenu::setTransform(GameObject* transform) {
  transform->setActive(false);
  mTransformDictionary.reset(transform);
  GameObject* menu = transform->find("Menu");
  if (!menu) Log::write("OptionsMenu: no Menu under ", transform->name(), "; the dialog stays empty");
  for (const MenuWidget& widget : kWidgets)
    if (menu) mTransformDictionary.bind(widget.key, menu, widget.path, className());
  addClickHandlers();

  const Language& language = Language::getInstance();
  mTransformDictionary.setText("LeaderboardText", language.getText(124));
  mTransformDictionary.setText("RestorePurchasesText", language.getText(129));
  mTransformDictionary.setText("PrivacyPolicyText", language.getText(130));
  mTransformDictionary.setText("TermsOfServiceText", language.getText(131));
}

// Must run after the widgets are bound, since buttons are looked up by key and missing ones are
// skipped.
void OptionsMenu::addClickHandlers() {
  // Wraps an action so that accept() answers the tap first. The listener holds its own copy of the
  // action, because this helper is gone once the method returns.
  auto onClick = [this](const char* key, auto action) {
    if (Button* button = mTransformDictionary.button(key)) button->addListener([this, action] {
        accept();
        action();
      });
  };
  onClick("Close", [this] {
    close();
    send("Close", 0);
  });
  // The state to invert is read from the audio manager at the time of the tap, so the dialog keeps
  // no copy that could drift from it.
  onClick("Music", [this] { setMusic(!AudioSourceManager::getInstance()->getBackgroundMusicMute()); });
  onClick("Sound", [this] { setSound(!AudioSourceManager::getInstance()->getSoundMute()); });
  onClick("Vibrate", [this] { setVibrate(!GameFlags::VIBRATE); });
  // The store's leaderboard and purchases are phone services this build has not got: nothing is behind them.
  for (const char* key : {"Leaderboard", "RestorePurchases"})
    if (Button* button = mTransformDictionary.button(key)) button->addListener([] { refuse(); });
  onClick("PrivacyPolicy", [this] { openDocument(TRACKFALL_PRIVACY_POLICY_URL); });
  onClick("TermsOfService", [this] { openDocument(TRACKFALL_TERMS_OF_SERVICE_URL); });
  // The dialog only reports the request and stays open; it deletes nothing itself.
  onClick("Delete", [this] { send("Delete", 0); });
}

void OptionsMenu::openDocument(const char* address) const {
  if (!Engine::instance().platform().openURL(address)) Log::write("OptionsMenu: could not open ", address);
}

// The argument says muted, so true shows the "Off" pictures: the switch reads as music on, the
// opposite of what is stored.
void OptionsMenu::setMusic(bool mute) {
  mTransformDictionary.setSprite("Music", ResourcesTools::getSprite(mute ? "OffButton" : "OnButton"));
  mTransformDictionary.setSprite("MusicIcon", ResourcesTools::getSprite(mute ? "OffMusic" : "OnMusic"));
  PrefStore::instance().set("BackgroundMusicMute", boolText(mute));
  AudioSourceManager::getInstance()->setBackgroundMusicMute(mute);
}

void OptionsMenu::setSound(bool mute) {
  mTransformDictionary.setSprite("Sound", ResourcesTools::getSprite(mute ? "OffButton" : "OnButton"));
  mTransformDictionary.setSprite("SoundIcon", ResourcesTools::getSprite(mute ? "OffSound" : "OnSound"));
  PrefStore::instance().set("SoundMute", boolText(mute));
  AudioSourceManager::getInstance()->setSoundMute(mute);
}

// Unlike the two mute setters, true means on here, both in the picture and in the store.
void OptionsMenu::setVibrate(bool vibrate) {
  mTransformDictionary.setSprite("Vibrate", ResourcesTools::getSprite(vibrate ? "OnButton" : "OffButton"));
  mTransformDictionary.setSprite("VibrateIcon", ResourcesTools::getSprite(vibrate ? "OnVibrate" : "OffVibrate"));
  GameFlags::VIBRATE = vibrate;
  // The per-block flag follows the switch first and is then replaced by a stored "BuildVibrateOn",
  // so the order matters. With "false" stored, turning the switch on leaves VIBRATE true and
  // BUILD_VIBRATE false.
  GameFlags::BUILD_VIBRATE = vibrate;
  Log::write("Game.VIBRATE:", vibrate ? "True" : "False");
  PrefStore::instance().set("VibrateOn", boolText(vibrate));
  // Once a slow frame rate has switched the per-block buzz off, it stays off until the data are deleted.
  if (const auto buildVibrate = Util::getPref("BuildVibrateOn")) GameFlags::BUILD_VIBRATE = *buildVibrate == "true";
}

// The defaults on a first start differ in form but agree in effect: a missing mute key is not
// "true", so music and sound play, and a missing vibration key counts as on.
void OptionsMenu::applyStoredSettings() {
  AudioSourceManager& audio = *AudioSourceManager::getInstance();
  const bool musicMute = Util::getPref("BackgroundMusicMute") == "true";
  const bool soundMute = Util::getPref("SoundMute") == "true";
  // Both mutes are set before the music starts, so that a stored mute already holds when playback
  // begins.
  audio.setBackgroundMusicMute(musicMute);
  audio.setSoundMute(soundMute);
  audio.playBackgroundMusic("BGM1");
  // The setters apply the same values again, this time also drawing the switches and writing the
  // keys that were missing.
  setMusic(musicMute);
  setSound(soundMute);
  const auto vibrate = Util::getPref("VibrateOn");
  GameFlags::VIBRATE = !vibrate || *vibrate == "true";
  setVibrate(GameFlags::VIBRATE);
}

nlohmann::json OptionsMenu::dumpState() const {
  nlohmann::json state = ScreenController::dumpState();
  state["VIBRATE"] = GameFlags::VIBRATE;
  state["BUILD_VIBRATE"] = GameFlags::BUILD_VIBRATE;
  state["isOpen"] = isOpen();
  return state;
}
