/*
 * Drives the main screen: widgets are bound to string keys, and the refresh methods write the
 * player's figures to them by key. setTransform() has to run first, since it binds the widgets,
 * attaches the click handlers and sets up the day's speed-up count. Taps go out through press() or
 * are turned down with refuse(), often depending on flags the refresh methods set while drawing.
 * update() handles what changes with time: the end of the intro, the gold count, the hiding of the
 * completion panel and the speed-up offer. One animator serves both the intro and the speed-up
 * pulse.
 */
#include "screens/MainMenu.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "core/AudioSourceManager.h"
#include "core/Config.h"
#include "core/Formula.h"
#include "core/GameFlags.h"
#include "core/Language.h"
#include "core/Player.h"
#include "core/ResourcesTools.h"
#include "core/Util.h"
#include "engine/GameObject.h"
#include "engine/LocalClock.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/Time.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "offers/GameHelp.h"
#include "screens/ChangeText.h"
#include "screens/ScreenTable.h"

namespace {
// A locked resource shows the resource-0 picture, a padlock, a little faded so the owned kinds stand out.
constexpr glm::vec4 kLockedIconColor{1.0f, 1.0f, 1.0f, 0.75f};

// Widget keys count from 1 while slot indexes count from 0, so callers holding an index pass index
// + 1: slot 2 of the quick-build list is "BuildListItem3".
std::string numbered(const char* key, int32_t n) { return key + std::to_string(n); }

std::string formatAmount(double value) { return Util::formatNumber(value, GameFlags::HASHTAG); }

// The "0.#" number format: at most one decimal, no trailing zero.
std::string oneDecimal(double value) {
  // Halves round away from zero: 1.25 becomes 12.5, then 13, then 1.3.
  const double rounded = std::round(value * 10.0) / 10.0;
  // A whole result is printed as an integer, so 2.04 gives "2" and not "2.0". The tolerance
  // absorbs what the division by ten may leave behind.
  if (std::abs(rounded - std::round(rounded)) < 1e-9) return std::to_string(static_cast<long long>(std::round(rounded)));
  char text[64];
  std::snprintf(text, sizeof text, "%.1f", rounded);
  return text;
}

constexpr const char* kChangeColour = "#FFABABFF";
constexpr const char* kIntroState = "Main_chuxian";
}  // namespace

// Binding comes before everything that looks a widget up by key, and the first refresh comes after
// the handlers. A missing Top or Bottom is logged and the rest of the screen is still set up.
void MainMenu::setTransform(GameObject* transform) {
  if (!transform) {
    Log::write("MainMenu: no screen root; the main screen stays empty");
    return;
  }
  transform->setActive(true);
  mTransformDictionary.reset(transform);
  GameObject* top = transform->find("Top");
  if (top) {
    top->setActive(true);
    bindTop(top);
  } else {
    Log::write("MainMenu: no widget Top");
  }
  // The resting place is recorded before the panel is ever shown; setBuildBonusRate() puts the
  // panel back there at each showing.
  if (GameObject* panel = mTransformDictionary.node("BuildBonusRate")) mBuildBonusRatePosition = panel->position();
  GameObject* bottom = transform->find("Bottom");
  if (bottom) {
    bottom->setActive(true);
    bindBottom(bottom);
  } else {
    Log::write("MainMenu: no widget Bottom");
  }
  // Slots start out refusing taps. setBuildList() does not touch the flag of a slot it hides, so a
  // slot that has never held a building stays false.
  mBuildListInteractable.fill(false);
  addClickHandlers();

  setSpeedUpTimer(0.0f);
  flushMainMenu();
  flushBuildingQueue(kQueueSlots);
  setBuildBonusRate(false, 0, 0, 0.0f, 0.0f, 0.0f);
  mAnimator = transform->getComponent<Animator>();

  mSpeedUpClose = false;
  // Starting with a full interval makes the first offer due on the first counted frame, instead of
  // one interval after the start.
  mSpeedUpTimer = static_cast<float>(Config::GLOBAL_SPEED_UP_INTERVAL);
  const std::string today = LocalClock::date();
  const auto day = Util::getPref("SpeedUpDate");
  // The count of used speed-ups belongs to one day. It restarts when no date is stored or today is
  // later than the stored date; otherwise the count carries on across restarts of the game.
  if (!day || LocalClock::isLaterDay(today, *day)) {
    PrefStore::instance().set("SpeedUpCount", "0");
    PrefStore::instance().set("SpeedUpDate", today);
  }
  // The offer must begin hidden, because flushSpeedUp() does nothing while the button is active.
  mTransformDictionary.setActive("SpeedUp", false);
}

// The keys bound here are the ones the refresh methods build again with numbered(), so a renamed
// key has to change in both places.
void MainMenu::bindTop(GameObject* top) {
  WidgetMap& map = mTransformDictionary;
  map.bind("World", top, "World/Text", className());
  map.bind("OptionsMenu", top, "OptionsMenu", className());
  map.bind("Gold", top, "Gold/Text", className());
  map.bind("Diamond", top, "Diamond/Text", className());
  map.bind("GoldIcon", top, "Gold/Gold", className());
  for (int32_t n = 1; n <= kResourceSlots; ++n) {
    const std::string slot = "Resources/List/Res" + std::to_string(n);
    map.bind(numbered("ResourcesText", n), top, slot + "/Text", className());
    map.bind(numbered("ResourcesIcon", n), top, slot + "/Icon", className());
  }
  for (int32_t n = 1; n <= kQueueSlots; ++n) {
    const std::string slot = "BuildingQueue/Queue" + std::to_string(n);
    map.bind(numbered("BuildingQueueBackground", n), top, slot + "/Background", className());
    map.bind(numbered("BuildingQueueIcon", n), top, slot + "/Icon", className());
  }
  map.bind("BuildBonusRate", top, "BuildBonusRate", className());
  for (const char* text : {"Text1", "Text2", "Text3"})
    map.bind(std::string("BuildBonusRate") + text, top, std::string("BuildBonusRate/") + text, className());
  // The number sits in the middle of these keys, as in "BuildBonusRate1Icon", so numbered() does
  // not fit.
  for (int32_t n = 1; n <= 2; ++n) {
    const std::string rate = "BuildBonusRate/Rate" + std::to_string(n);
    map.bind("BuildBonusRate" + std::to_string(n) + "Icon", top, rate + "/Icon", className());
    map.bind("BuildBonusRate" + std::to_string(n) + "Text", top, rate + "/Text", className());
  }
}

void MainMenu::bindBottom(GameObject* bottom) {
  WidgetMap& map = mTransformDictionary;
  map.bind("UpgradeIcon", bottom, "Upgrade/Icon", className());
  map.bind("UpgradeLevel", bottom, "Upgrade/Level", className());
  map.bind("UpgradeName", bottom, "Upgrade/Name", className());
  // Key and path follow the same pattern: "Gold" binds "UpgradeGoldIcon" to Upgrade/Gold/Icon and
  // "UpgradeGoldText" to Upgrade/Gold/Text.
  for (const char* part : {"Resources", "Gold", "Speed"}) {
    map.bind(std::string("Upgrade") + part + "Icon", bottom, std::string("Upgrade/") + part + "/Icon", className());
    map.bind(std::string("Upgrade") + part + "Text", bottom, std::string("Upgrade/") + part + "/Text", className());
  }
  map.bind("UpgradeButton", bottom, "Upgrade/Button", className());
  map.bind("UpgradeButtonText", bottom, "Upgrade/Button/Text", className());
  map.bind("UpgradeButtonPriceIcon", bottom, "Upgrade/Button/Price/Icon", className());
  map.bind("UpgradeButtonPriceText", bottom, "Upgrade/Button/Price/Text", className());
  for (int32_t n = 1; n <= kBuildListSlots; ++n) {
    const std::string item = "BuildList/Item" + std::to_string(n);
    map.bind(numbered("BuildListItem", n), bottom, item, className());
    map.bind(numbered("BuildListItemIcon", n), bottom, item + "/Icon", className());
  }
  map.bind("UpgradeMenu", bottom, "UpgradeMenu", className());
  map.bind("BuildMenu", bottom, "BuildMenu", className());
  map.bind("SpeedUp", bottom, "SpeedUp", className());
  map.bind("SpeedUpTimer", bottom, "SpeedUp/Timer", className());
  map.bind("Camera", bottom, "Camera", className());
}

// Buttons that were not found are skipped. The listeners hold a bare pointer to this screen, so it
// has to outlive the buttons. Name and slot are captured by value, because the loop variables are
// gone by the time of a tap.
void MainMenu::addClickHandlers() {
  const WidgetMap& map = mTransformDictionary;
  for (const char* name : {"OptionsMenu", "UpgradeMenu", "BuildMenu", "Camera"})
    if (Button* button = map.button(name)) button->addListener([this, key = std::string(name)] { press(key, 0); });
  if (Button* button = map.button("SpeedUp")) button->addListener([this] { onSpeedUpClick(); });
  if (Button* button = map.button("UpgradeButton")) button->addListener([this] { onUpgradeButtonClick(); });
  for (int32_t n = 1; n <= kBuildListSlots; ++n)
    if (Button* button = map.button(numbered("BuildListItem", n)))
      button->addListener([this, slot = n - 1] { onBuildListItemClick(slot); });
}

void MainMenu::onSpeedUpClick() {
  // The offer is a gift dialog: a game without it has nothing behind the button. While a speed-up runs the
  // tap is still reported, and the game leaves it unanswered.
  if (!ScreenTable::current().hasScreen("GiftMenu")) {
    refuse();
    return;
  }
  press("SpeedUp", 0);
}

// The slot counts from 0. The flag is the one setBuildList() stored when it chose between the
// normal and the locked picture, so the answer to a tap matches what the slot shows.
void MainMenu::onBuildListItemClick(int32_t slot) {
  if (!mBuildListInteractable[static_cast<size_t>(slot)]) {
    refuse();
    return;
  }
  press("BuildListItem", slot);
}

void MainMenu::onUpgradeButtonClick() {
  if (!mUpgradeButtonInteractable) {
    refuse();
    return;
  }
  // The id reported is the one flushUpgrade() stored. The full refresh afterwards shows the new
  // gold and levels and picks the next building to offer, so a second tap acts on fresh values.
  press("UpgradeButton", mQuickUpgradeBuildId);
  flushMainMenu();
}

// Redraws everything that depends on the player except the building queue, which has its own
// flushBuildingQueue(). Gold only gets a new target here; update() does the counting.
void MainMenu::flushMainMenu() {
  Player& player = Player::getInstance();
  setWroldText(std::to_string(player.mBuildCount));
  for (int32_t id = 1; id <= Config::getInstance().getResourcesCount(); ++id) {
    activeResources(id, !player.isResourcesLock(id));
    setResources(id, player.getResources(id));
  }
  setGold(player.mGold);
  setDiamond(player.mDiamond);
  const std::vector<int32_t> list = player.quickBuildList();
  // Every slot is written, also those past the end of the list, so that a slot whose building has
  // left the list is hidden again.
  for (int32_t index = 0; index < kBuildListSlots; ++index) {
    if (static_cast<size_t>(index) < list.size()) {
      const int32_t id = list[static_cast<size_t>(index)];
      setBuildList(index, id, player.checkBuildRequires(id, player.getBuildLevel(id)));
    } else {
      setBuildList(index, -1, false);
    }
  }
  flushUpgrade();
}

// Slots beyond the queue's length are emptied, and an index above kQueueSlots is cut down to it.
// With index 2 and one queued building, slot 1 shows it, slot 2 is cleared and slots 3 to 5 stay
// as they were.
void MainMenu::flushBuildingQueue(int32_t index) {
  const std::vector<int32_t> queue = Player::getInstance().getBuildQueue();
  for (int32_t i = 0; i < std::min(index, kQueueSlots); ++i)
    setBuildingQueue(i, static_cast<size_t>(i) < queue.size() ? queue[static_cast<size_t>(i)] : -1);
}

void MainMenu::setWroldText(const std::string& text) {
  mTransformDictionary.setText("World", Language::getInstance().getText(113) + " " + text);
}

// While both values are still zero there is nothing to count from, so the quantity is shown
// directly.
void MainMenu::setGold(double quantity) {
  if (mShowGold == 0.0 && mNowGold == 0.0) {
    mNowGold = quantity;
    showGold();
  }
  mShowGold = quantity;
  // The whole difference serves as the speed per second, so a count takes about one second
  // whatever its size. From 100 to 160 the speed is 60, and after half a second 130 is shown. A
  // new target during a count starts from the figure then on screen.
  mDGold = quantity - mNowGold;
}

// The stored point is returned when the icon is unbound, has no rectangle or is hidden through
// itself or a parent.
glm::vec3 MainMenu::getTopGoldPosition() const {
  const GameObject* icon = mTransformDictionary.has("GoldIcon") ? mTransformDictionary.node("GoldIcon") : nullptr;
  const RectTransform* rect = icon ? icon->getComponent<RectTransform>() : nullptr;
  if (!rect || !icon->activeInHierarchy()) return mGoldUpMovePoint;
  glm::vec3 corners[4];
  rect->worldCorners(corners);
  // Corners 0 and 2 lie diagonally opposite, so their mean is the icon's centre: (10, 20) and (50,
  // 60) give (30, 40).
  const glm::vec2 screen = Canvas::worldToScreenPoint((corners[0] + corners[2]) * 0.5f);
  return {screen.x, screen.y, 0.0f};
}

void MainMenu::showGold() { mTransformDictionary.setText("Gold", formatAmount(mNowGold)); }

void MainMenu::setDiamond(int64_t quantity) { mTransformDictionary.setText("Diamond", std::to_string(quantity)); }

void MainMenu::activeResources(int32_t id, bool active) {
  const std::string key = numbered("ResourcesIcon", id);
  mTransformDictionary.setSprite(key, ResourcesTools::getResourcesIconSprite(active ? id : 0));
  if (Image* icon = mTransformDictionary.image(key)) icon->setColor(active ? glm::vec4(1.0f) : kLockedIconColor);
}

void MainMenu::setResources(int32_t id, int64_t quantity) {
  mTransformDictionary.setText(numbered("ResourcesText", id),
                               quantity == Player::kLocked ? std::string() : formatAmount(static_cast<double>(quantity)));
}

// The index counts from 0 and is not checked here; the caller keeps it below kQueueSlots.
void MainMenu::setBuildingQueue(int32_t index, int32_t buildId) {
  const std::string background = numbered("BuildingQueueBackground", index + 1);
  const std::string icon = numbered("BuildingQueueIcon", index + 1);
  const bool filled = buildId != -1;
  mTransformDictionary.setActive(background, filled);
  mTransformDictionary.setActive(icon, filled);
  if (!filled) return;
  // The free building (id 0) has one picture.
  const int32_t grade = buildId == 0 ? 1 : Player::getInstance().getBuildGrade(buildId);
  mTransformDictionary.setSprite(icon, ResourcesTools::getBuildIconSprite(buildId, grade));
}

// Here `active` decides both the picture and whether a tap is accepted, so the two change
// together. An index outside the list is ignored.
void MainMenu::setBuildList(int32_t index, int32_t buildId, bool active) {
  if (index < 0 || index >= kBuildListSlots) return;
  const std::string item = numbered("BuildListItem", index + 1);
  const std::string icon = numbered("BuildListItemIcon", index + 1);
  const bool shown = buildId != -1;
  mTransformDictionary.setActive(item, shown);
  mTransformDictionary.setActive(icon, shown);
  if (!shown) return;
  mBuildListInteractable[static_cast<size_t>(index)] = active;
  const int32_t grade = Player::getInstance().getBuildGrade(buildId);
  mTransformDictionary.setSprite(icon, active ? ResourcesTools::getBuildIconSprite(buildId, grade)
                                              : ResourcesTools::getBuildLockIconSprite(buildId, grade));
}

void MainMenu::play() {
  if (!mTransformDictionary.has("Self") || !mAnimator) return;
  mAnimator->play(kIntroState);
}

// Each part checks for its own widgets or animator, so a screen that is only partly bound still
// runs the others.
void MainMenu::update() {
  // Only the intro ends by itself: the speed-up pulse loops until the speed-up is over.
  if (mAnimator && mAnimator->hasController() && mAnimator->isActiveAndEnabled() &&
      mAnimator->currentStateName() == kIntroState && mAnimator->normalizedTime() >= 1.0f) {
    // Switching the animator off also makes the condition above false on the next frame, so the
    // help is requested once for each intro.
    mAnimator->setEnabled(false);
    GameHelp::getInstance()->showHelp(1);
  }
  if (GameObject* panel = mTransformDictionary.node("BuildBonusRate"); panel && panel->activeSelf()) {
    const auto* player = panel->getComponent<Animation>();
    // The panel stays up as long as its Animation component is enabled; setBuildBonusRate()
    // enables it at each showing. A panel without that component is hidden on the next update.
    if (!player || !player->enabled()) panel->setActive(false);
  }
  if (mTransformDictionary.has("Gold") && mNowGold != mShowGold) {
    mNowGold += mDGold * static_cast<double>(Time::deltaTime());
    // A step that passes the target in either direction is pulled back to it. This makes the two
    // values exactly equal, which is what ends the count: at 158 of 160, a step of 6 gives 164 and
    // is set to 160.
    if ((mDGold > 0.0 && mNowGold > mShowGold) || (mDGold < 0.0 && mNowGold < mShowGold)) mNowGold = mShowGold;
    showGold();
  }
  flushSpeedUp();
}

// The id is kept because onUpgradeButtonClick() reports it. Calling setQuickUpgrade() alone would
// change the panel but not the building the button upgrades.
void MainMenu::flushUpgrade() {
  mQuickUpgradeBuildId = Player::getInstance().quickUpgradeBuildId();
  setQuickUpgrade(mQuickUpgradeBuildId);
}

void MainMenu::setQuickUpgrade(int32_t buildId) {
  const Player& player = Player::getInstance();
  const Config& config = Config::getInstance();
  const WidgetMap& map = mTransformDictionary;
  const Config::BuildData& build = config.getBuild(buildId);
  const int32_t level = player.getBuildLevel(buildId);
  // At the highest level the next level is the current one, so both sides of each comparison below
  // are equal.
  const int32_t next = std::min(level + 1, build.maxLevel);
  const Config::BuildLevelData& now = config.getBuildLevel(buildId, level);
  const Config::BuildLevelData& after = config.getBuildLevel(buildId, next);
  const bool evolve = Player::isEvolveLevel(level);
  const Language& language = Language::getInstance();

  map.setText("UpgradeName", language.getText(build.nameTextId));
  map.setText("UpgradeLevel", language.getText(115) + " " + std::to_string(level));
  map.setSprite("UpgradeIcon", ResourcesTools::getBuildIconSprite(buildId, player.getBuildGrade(buildId)));
  map.setSprite("UpgradeResourcesIcon", ResourcesTools::getResourcesIconSprite(now.producesResourcesId));
  map.setText("UpgradeResourcesText", changeText(now.producesResourcesQuantity, after.producesResourcesQuantity,
                                                formatAmount, kChangeColour));
  map.setText("UpgradeGoldText", changeText(Formula::buildProducesGold(buildId, level, player.mBuildCount),
                                           Formula::buildProducesGold(buildId, next, player.mBuildCount),
                                           formatAmount, kChangeColour));
  map.setText("UpgradeSpeedText", changeText(Formula::buildSpeed(level), Formula::buildSpeed(next), wholeNumberText,
                                            kChangeColour) +
                                      " BLOCKS/S");
  map.setText("UpgradeButtonText", language.getText(evolve ? 118 : 117));

  // An evolve level costs five times its listed price: 100 becomes 500. The same figure is used
  // for the label, its colour and the check on the button.
  const double price = evolve ? now.price * 5.0 : now.price;
  const std::string shownPrice = formatAmount(price);
  map.setText("UpgradeButtonPriceText",
              price > player.mGold ? "<color=#FF0000FF>" + shownPrice + "</color>" : shownPrice);
  map.imageText("UpgradeButtonPriceIcon", "UpgradeButtonPriceText");

  // Flag and sprite come from the same test: the building must be below its highest level and the
  // gold must cover the price. Gold equal to the price is enough, and the price is then not red
  // either.
  mUpgradeButtonInteractable = level < build.maxLevel && player.mGold >= price;
  const char* sprite = !mUpgradeButtonInteractable ? "ButtonLock" : evolve ? "ButtonEvolve" : "Button";
  map.setSprite("UpgradeButton", ResourcesTools::getSprite(sprite));
}

void MainMenu::setBuildBonusRate(bool show, int32_t count, int32_t buildId, float oldRate, float newRate,
                                 float playerRate) {
  const WidgetMap& map = mTransformDictionary;
  // Keeps the last request. update() hides the panel when its clip is over without changing this
  // value.
  mShowBuildBonusRate = show;
  map.setActive("BuildBonusRate", show);
  GameObject* panel = map.node("BuildBonusRate");
  if (!show || !panel) return;
  panel->setPosition(mBuildBonusRatePosition);
  const Language& language = Language::getInstance();
  // Text 123 is the build button's "Build"; after a count it would read as an order, so the panel has its own word.
  map.setText("BuildBonusRateText1",
              language.getText(113) + " " + std::to_string(count) + " " + language.getText(kFinishedWordText));
  map.setText("BuildBonusRateText3", language.getText(buildId));
  map.setText("BuildBonusRateText2",
              language.getText(150) + " " + oneDecimal(playerRate) + "% " + language.getText(151));
  if (auto* clips = panel->getComponent<Animation>()) {
    clips->setEnabled(true);
    clips->play("wanchengshouyi");
  }
  map.setText("BuildBonusRate1Text", "x" + oneDecimal(oldRate));
  map.setText("BuildBonusRate2Text", "->x" + oneDecimal(newRate));

  // The row Rate1Text, Rate1Icon, Rate2Text, Rate2Icon, right-aligned to end at x = 0.
  auto width = [&](const std::string& key) {
    if (const Text* text = map.text(key)) return text->preferredWidth();
    const GameObject* node = map.node(key);
    const auto* rect = node ? node->getComponent<RectTransform>() : nullptr;
    return rect ? rect->rect().size.x : 0.0f;
  };
  // The widths are measured only after the texts are set, since a text's preferred width depends
  // on its content.
  const float w1 = width("BuildBonusRate1Text"), i1 = width("BuildBonusRate1Icon");
  const float w2 = width("BuildBonusRate2Text"), i2 = width("BuildBonusRate2Icon");
  auto placeX = [&](const std::string& key, float x) {
    GameObject* node = map.node(key);
    if (auto* rect = node ? node->getComponent<RectTransform>() : nullptr)
      rect->setAnchoredPosition({x, rect->anchoredPosition().y});
  };
  // Each piece is placed at minus its own width and the widths of all pieces to its right. With
  // widths 40, 20, 50 and 20 the positions are -130, -90, -70 and -20. Only x changes; y is kept.
  placeX("BuildBonusRate1Text", -(w1 + i1 + w2 + i2));
  placeX("BuildBonusRate1Icon", -(i1 + w2 + i2));
  placeX("BuildBonusRate2Text", -(w2 + i2));
  placeX("BuildBonusRate2Icon", -i2);
}

// The countdown's own active flag tells whether a speed-up was already running. The animator is
// therefore switched only on the first call with time left and the first one without, while the
// text is renewed on each call with time left.
void MainMenu::setSpeedUpTimer(float timer) {
  const WidgetMap& map = mTransformDictionary;
  GameObject* countdown = map.node("SpeedUpTimer");
  if (timer > 0.0f) {
    if (countdown && !countdown->activeSelf()) {
      countdown->setActive(true);
      // The intro left the animator switched off; the button pulses while the speed-up runs.
      if (map.has("Self") && mAnimator) {
        mAnimator->setEnabled(true);
        mAnimator->play("Main_speed_ani");
      }
    }
    // Whole seconds, halves to the even neighbour.
    map.setText("SpeedUpTimer", Util::formatTime(static_cast<int32_t>(std::nearbyint(timer))));
    return;
  }
  if (countdown && countdown->activeSelf()) {
    countdown->setActive(false);
    if (map.has("Self") && mAnimator) {
      mAnimator->play("New State");
      mAnimator->setEnabled(false);
      // The rest state animates nothing: the button would keep the pulse's last size.
      if (GameObject* button = map.node("SpeedUp")) button->setLocalScale(glm::vec3(1.0f));
    }
  }
}

// Time is counted only while the button is hidden and the player has at least 4 buildings, so the
// wait for the next offer begins when the last one has gone.
void MainMenu::flushSpeedUp() {
  GameObject* button = mTransformDictionary.node("SpeedUp");
  if (Player::getInstance().mBuildCount < 4 || mSpeedUpClose || !button || button->activeSelf()) return;
  mSpeedUpTimer += Time::deltaTime();
  if (mSpeedUpTimer <= static_cast<float>(Config::GLOBAL_SPEED_UP_INTERVAL)) return;
  mSpeedUpTimer = 0.0f;
  const auto stored = Util::getPref("SpeedUpCount");
  // A missing or unreadable count is taken as 0. With a limit of 3, a stored 2 gives 3 and the
  // offer appears; a stored 3 gives 4, and offers stop until setTransform() runs again. Nothing is
  // stored here, so merely showing the offer does not use up the count.
  const int32_t next = (stored ? Util::parseInt32(*stored).value_or(0) : 0) + 1;
  if (next > Config::GLOBAL_SPEED_UP_COUNT) {
    mSpeedUpClose = true;
    Log::write("SpeedUpCount Close");
    return;
  }
  button->setActive(true);
  Log::write("SpeedUp:", next);
}

// This is where a speed-up is counted against the day's limit, so each one must be closed exactly
// once. Hiding the button also lets flushSpeedUp() start timing the next offer.
void MainMenu::closeSpeedUp() {
  if (!mTransformDictionary.has("SpeedUp")) return;
  mTransformDictionary.setActive("SpeedUp", false);
  const auto stored = Util::getPref("SpeedUpCount");
  const int32_t count = (stored ? Util::parseInt32(*stored).value_or(0) : 0) + 1;
  PrefStore::instance().set("SpeedUpCount", std::to_string(count));
}

nlohmann::json MainMenu::dumpState() const {
  nlohmann::json state = ScreenController::dumpState();
  state["mBuildListInteractable"] = mBuildListInteractable;
  state["mUpgradeButtonInteractable"] = mUpgradeButtonInteractable;
  state["mQuickUpgradeBuildId"] = mQuickUpgradeBuildId;
  state["mShowBuildBonusRate"] = mShowBuildBonusRate;
  state["mShowGold"] = mShowGold;
  state["mNowGold"] = mNowGold;
  state["mDGold"] = mDGold;
  state["mSpeedUpTimer"] = mSpeedUpTimer;
  state["mSpeedUpClose"] = mSpeedUpClose;
  // The animator entry is left out when the root has no animator, so readers must not rely on it.
  if (mAnimator)
    state["mAnimator"] = {{"state", mAnimator->currentStateName()},
                          {"normalizedTime", mAnimator->normalizedTime()},
                          {"enabled", mAnimator->enabled()}};
  return state;
}
