/*
 * Fills a page about one building, beside a list of building buttons, from the configuration and
 * the player's state. setTransform() binds the widgets, builds the list and connects the clicks;
 * afterwards refresh() redraws list and page, while flushPage() redraws the page alone.
 * mSelectedId ties the two together, and mUpgradeButtonInteractable carries the result of the last
 * page redraw to the click on the upgrade button. Clicks change the view here and are reported to
 * the game through send() or press().
 */
#include "screens/UpgradeMenu.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "core/Formula.h"
#include "screens/ChangeText.h"
#include "core/GameFlags.h"
#include "core/Language.h"
#include "core/Player.h"
#include "core/ResourcesTools.h"
#include "core/Util.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace {
// Searched from the child Menu, not from the root.
constexpr const char* kContentPath = "Scroll View/Viewport/Content";
constexpr const char* kChangeColour = "#FF00FFFF";
constexpr const char* kColourClose = "</color>";

// The key is the name the rest of the code uses for the widget, and the path is where
// setTransform() looks for it. Renaming an object in the scene needs a new path only; renaming a
// key needs every use of it changed too.
struct PageWidget {
  const char* key;
  const char* path;
};

// Below the root's child Menu.
const PageWidget kPageWidgets[] = {{"Close", "Close"},
                                   {"Name", "Name"},
                                   {"Level", "Level"},
                                   {"BuildIcon1", "Build/Icon1"},
                                   {"BuildIcon2", "Build/Icon2"},
                                   {"BuildName1", "Build/Name1"},
                                   {"BuildName2", "Build/Name2"},
                                   {"BuildFill", "Build/Fill"},
                                   {"BuildLevel", "Build/Level"},
                                   {"BuildGoldIcon", "Build/Gold/Icon"},
                                   {"BuildGoldText", "Build/Gold/Text"},
                                   {"RequiresTitle", "Requires/Title"},
                                   {"RequiresResourcesFree", "Requires/Resources/Free"},
                                   {"RequiresResourcesOneIcon", "Requires/Resources/One/Icon"},
                                   {"RequiresResourcesOneText", "Requires/Resources/One/Text"},
                                   {"RequiresResourcesTwoIcon1", "Requires/Resources/Two/Res1/Icon"},
                                   {"RequiresResourcesTwoText1", "Requires/Resources/Two/Res1/Text"},
                                   {"RequiresResourcesTwoIcon2", "Requires/Resources/Two/Res2/Icon"},
                                   {"RequiresResourcesTwoText2", "Requires/Resources/Two/Res2/Text"},
                                   {"ProducesTitle", "Produces/Title"},
                                   {"ProducesResourcesIcon", "Produces/Resources/Icon"},
                                   {"ProducesResourcesText", "Produces/Resources/Text"},
                                   {"SpeedTitle", "Speed/Title"},
                                   {"SpeedText", "Speed/Text"},
                                   {"IncomeTitle", "Income/Title"},
                                   {"IncomeIcon", "Income/Resources/Icon"},
                                   {"IncomeText", "Income/Resources/Text"},
                                   {"UpgradeButton", "UpgradeButton"},
                                   {"UpgradeButtonText", "UpgradeButton/Text"},
                                   {"UpgradeButtonGoldIcon", "UpgradeButton/Gold/Icon"},
                                   {"UpgradeButtonGoldText", "UpgradeButton/Gold/Text"}};

// Every widget that setRequires() may show. It hides them all before filling, so a widget added to
// one of its layouts belongs here as well, or it would stay visible after switching to a building
// with another layout.
const char* const kRequirementWidgets[] = {"RequiresResourcesFree",     "RequiresResourcesOneIcon",
                                           "RequiresResourcesOneText",  "RequiresResourcesTwoIcon1",
                                           "RequiresResourcesTwoText1", "RequiresResourcesTwoIcon2",
                                           "RequiresResourcesTwoText2"};

// Gives each list button its own widget keys: keyOf("BuildButtonIcon", 3) is "BuildButtonIcon3".
// The binding in addBuildButton() and the later lookups must use the same prefixes.
std::string keyOf(const std::string& name, int32_t buildId) { return name + std::to_string(buildId); }
std::string amountText(double amount) { return Util::formatNumber(amount, GameFlags::HASHTAG); }

// For amounts that go through amountText; setSpeed() calls changeText() directly because it needs
// another formatter.
std::string increment(double now, double next) { return changeText(now, next, amountText, kChangeColour); }
}  // namespace

// The order matters: the old bindings are reset first, then the page and the list buttons are
// bound, and only then are the listeners connected, because button() looks widgets up by key.
// Without Menu or its list the steps that depend on them are skipped.
void UpgradeMenu::setTransform(GameObject* transform) {
  transform->setActive(false);
  mTransformDictionary.reset(transform);
  GameObject* menu = transform->find("Menu");
  if (!menu) Log::write("UpgradeMenu: no Menu under ", transform->name(), "; the menu stays empty");
  for (const PageWidget& widget : kPageWidgets)
    if (menu) mTransformDictionary.bind(widget.key, menu, widget.path, className());

  const int32_t count = Config::getInstance().getBuildCount();
  GameObject* content = menu ? menu->find(kContentPath) : nullptr;
  if (menu && !content) Log::write("UpgradeMenu: no Menu/", kContentPath, "; the menu has no list");
  // Building ids start at 1 and include the count itself, here and in the other loops over
  // buildings.
  for (int32_t buildId = 1; content && buildId <= count; ++buildId) addBuildButton(content, buildId);

  if (Button* close = mTransformDictionary.button("Close")) close->addListener([this] { onCloseClick(); });
  if (Button* upgrade = mTransformDictionary.button("UpgradeButton")) upgrade->addListener([this] { onUpgradeClick(); });
  // The id is captured by value, so each button keeps its own number after the loop has moved on.
  for (int32_t buildId = 1; buildId <= count; ++buildId)
    if (Button* button = mTransformDictionary.button(keyOf("BuildButton", buildId)))
      button->addListener([this, buildId] { onBuildButtonClick(buildId); });

  // Set before switchBuild(), which first clears the mark of the building selected so far; after a
  // second binding that could otherwise be an id from the earlier use.
  mSelectedId = 1;
  switchBuild(1);
  mAnimator = transform->getComponent<Animator>();
}

// Adds one button to the list for a building, whether or not it is unlocked; refresh() decides
// which buttons are visible. Without the template the keys stay unbound, and setTransform()
// connects no click for this building.
void UpgradeMenu::addBuildButton(GameObject* content, int32_t buildId) {
  Template prototype = ResourcesTools::getPrefab("UIUpgradeBuildButton");
  if (!prototype) {
    Log::write("UpgradeMenu: no template UIUpgradeBuildButton for building ", buildId);
    return;
  }
  GameObject* button = content->scene()->instantiate(*prototype, content);
  button->setName("BuildButton" + std::to_string(buildId));
  button->setLocalScale(glm::vec3(1.0f));
  mTransformDictionary.bindNode(keyOf("BuildButton", buildId), button);
  mTransformDictionary.bind(keyOf("BuildButtonSelected", buildId), button, "Selected", className());
  mTransformDictionary.bind(keyOf("BuildButtonIcon", buildId), button, "Icon", className());
}

// The root is shown first, then the content is brought up to date, since flush() skips a closed
// menu and the widgets may be stale.
void UpgradeMenu::open() {
  ScreenController::open();
  refresh();
  if (Animator* animator = mAnimator.get()) {
    // update() switches the animator off once a clip has finished, so it has to be enabled again
    // before the opening state can play.
    animator->setEnabled(true);
    if (animator->hasState("Upgrade_open")) animator->play("Upgrade_open");
  }
}

// For changes in the game while the menu is up. A closed menu is left alone because open()
// refreshes anyway.
void UpgradeMenu::flush() {
  if (isOpen()) refresh();
}

void UpgradeMenu::refresh() {
  const Player& player = Player::getInstance();
  for (int32_t buildId = 1; buildId <= Config::getInstance().getBuildCount(); ++buildId) {
    // A button is listed only when both the building and its resource are unlocked.
    mTransformDictionary.setActive(keyOf("BuildButton", buildId),
                                   !player.isBuildLock(buildId) && !player.isResourcesLock(buildId));
    mTransformDictionary.setActive(keyOf("BuildButtonSelected", buildId), buildId == mSelectedId);
    mTransformDictionary.setSprite(keyOf("BuildButtonIcon", buildId),
                                   ResourcesTools::getBuildIconSprite(buildId, player.getBuildGrade(buildId)));
  }
  flushPage(mSelectedId);
}

void UpgradeMenu::update() {
  Animator* animator = mAnimator.get();
  // A normalized time of 1 means that the state has played through once. The animator is then
  // disabled and stays so until the next open().
  if (animator && animator->hasController() && animator->isActiveAndEnabled() && animator->normalizedTime() >= 1.0f)
    animator->setEnabled(false);
}

// The old mark is removed before the new one is set. For a click on the building already selected
// both calls hit the same widget, and the reverse order would leave it unmarked.
void UpgradeMenu::switchBuild(int32_t buildId) {
  mTransformDictionary.setActive(keyOf("BuildButtonSelected", mSelectedId), false);
  mTransformDictionary.setActive(keyOf("BuildButtonSelected", buildId), true);
  mSelectedId = buildId;
  flushPage(buildId);
}

void UpgradeMenu::flushPage(int32_t buildId) {
  const Config& config = Config::getInstance();
  // Guards the configuration lookups below: ids run from 1 to the building count, and anything
  // else leaves the page as it was.
  if (buildId < 1 || buildId > config.getBuildCount()) return;
  const WidgetMap& widgets = mTransformDictionary;
  const Player& player = Player::getInstance();
  const Language& language = Language::getInstance();
  const Config::BuildData& build = config.getBuild(buildId);
  const int32_t level = player.getBuildLevel(buildId);
  // At the highest level there is no next one, so the level is compared with itself: with maxLevel
  // 100, level 99 gives 100 and level 100 gives 100 again.
  const int32_t next = std::min(level + 1, build.maxLevel);
  const Config::BuildLevelData& current = config.getBuildLevel(buildId, level);
  const Config::BuildLevelData& after = config.getBuildLevel(buildId, next);
  // Decides the fill sprite, the button's label and sprite, and the price, so these agree with
  // each other within one redraw.
  const bool evolve = Player::isEvolveLevel(level);

  const std::string name = language.getText(build.nameTextId);
  widgets.setText("Name", name);
  widgets.setText("Level", language.getText(114) + " " + std::to_string(level));
  const auto icon = ResourcesTools::getBuildIconSprite(buildId, player.getBuildGrade(buildId));
  widgets.setSprite("BuildIcon1", icon);
  widgets.setSprite("BuildIcon2", icon);
  widgets.setText("BuildName1", name);
  widgets.setText("BuildName2", name);

  widgets.setSprite("BuildFill", ResourcesTools::getSprite(evolve ? "UpgradeBuildFillEvolve" : "UpgradeBuildFill"));
  if (Image* fill = widgets.image("BuildFill"))
    fill->setFillAmount(static_cast<float>(level % 10) / 10.0f + 0.1f);
  // Integer division finds the end of the current step of ten: level 23 gives 23 / 10 * 10 + 10 =
  // 30, and level 30 already gives 40.
  widgets.setText("BuildLevel", language.getText(114) + " " + std::to_string(level / 10 * 10 + 10));
  widgets.setText("BuildGoldText", "x5");
  widgets.imageText("BuildGoldIcon", "BuildGoldText");

  setRequires(current, after);
  setProduces(current, after);
  setSpeed(level, next);
  setIncome(buildId, level, next);

  widgets.setText("UpgradeButtonText", language.getText(evolve ? 118 : 117));
  // An evolve level costs five times its listed price, so 200 becomes 1000. The text, its colour
  // and the button state below all use this final price.
  const double price = evolve ? current.price * 5.0 : current.price;
  const std::string shownPrice = amountText(price);
  // Red only when the price exceeds the gold; having exactly the price is enough, which matches
  // the <= in the button state below.
  widgets.setText("UpgradeButtonGoldText",
                  price > player.mGold ? "<color=#FF0000FF>" + shownPrice + kColourClose : shownPrice);
  widgets.imageText("UpgradeButtonGoldIcon", "UpgradeButtonGoldText");

  // Both conditions are needed, as a building at its highest level still shows a price. The result
  // holds until the next redraw, so a change in the player's gold reaches the button only through
  // flush() or another call that redraws the page.
  mUpgradeButtonInteractable = level < build.maxLevel && price <= player.mGold;
  // The lock takes precedence: an evolve level that cannot be paid for shows "ButtonLock", not
  // "ButtonEvolve".
  const char* sprite = !mUpgradeButtonInteractable ? "ButtonLock" : evolve ? "ButtonEvolve" : "Button";
  widgets.setSprite("UpgradeButton", ResourcesTools::getSprite(sprite));
}

// Picks one of three layouts by the number of requirements at the current level: none shows the
// free text, one uses the single pair of widgets, and two or more use the double layout.
void UpgradeMenu::setRequires(const Config::BuildLevelData& current, const Config::BuildLevelData& next) {
  const WidgetMap& widgets = mTransformDictionary;
  widgets.setText("RequiresTitle", Language::getInstance().getText(119));
  for (const char* widget : kRequirementWidgets) widgets.setActive(widget, false);
  const auto& needs = current.requiresList;
  // The next level lists its requirements in the same order; a shorter list compares with itself.
  auto nextQuantity = [&](size_t i) {
    // Entries are matched by position, not by resource id. If the current level needs 10 and 20
    // but the next lists only 12, the first pair compares 10 with 12 and the second 20 with 20.
    return static_cast<double>(i < next.requiresList.size() ? next.requiresList[i].resourcesQuantity
                                                            : needs[i].resourcesQuantity);
  };
  // Fills one icon and text pair from entry i, which must be a valid index into needs. It also
  // shows both widgets, because all of them were hidden above.
  auto fill = [&](const std::string& iconKey, const std::string& textKey, size_t i) {
    widgets.setActive(iconKey, true);
    widgets.setActive(textKey, true);
    widgets.setSprite(iconKey, ResourcesTools::getResourcesIconSprite(needs[i].resourcesId));
    widgets.setText(textKey, increment(needs[i].resourcesQuantity, nextQuantity(i)));
    widgets.imageText(iconKey, textKey, WidgetMap::IconText::Right);
  };
  if (needs.empty()) {
    widgets.setActive("RequiresResourcesFree", true);
    widgets.setText("RequiresResourcesFree", Language::getInstance().getText(116));
  } else if (needs.size() == 1) {
    fill("RequiresResourcesOneIcon", "RequiresResourcesOneText", 0);
  } else {
    // The page has room for two.
    for (size_t i = 0; i < 2; ++i)
      fill("RequiresResourcesTwoIcon" + std::to_string(i + 1), "RequiresResourcesTwoText" + std::to_string(i + 1), i);
  }
}

void UpgradeMenu::setProduces(const Config::BuildLevelData& current, const Config::BuildLevelData& next) {
  const WidgetMap& widgets = mTransformDictionary;
  widgets.setText("ProducesTitle", Language::getInstance().getText(120));
  // The icon comes from the current level alone; the next level contributes only its quantity.
  widgets.setSprite("ProducesResourcesIcon", ResourcesTools::getResourcesIconSprite(current.producesResourcesId));
  widgets.setText("ProducesResourcesText", increment(current.producesResourcesQuantity, next.producesResourcesQuantity));
  widgets.imageText("ProducesResourcesIcon", "ProducesResourcesText", WidgetMap::IconText::Right);
}

void UpgradeMenu::setSpeed(int32_t level, int32_t next) {
  const WidgetMap& widgets = mTransformDictionary;
  widgets.setText("SpeedTitle", Language::getInstance().getText(121));
  // The caller passes a clamped next level, so at the highest level both speeds are equal. The
  // unit is added after changeText() and stays outside its result.
  widgets.setText("SpeedText", changeText(Formula::buildSpeed(level), Formula::buildSpeed(next), wholeNumberText,
                                         kChangeColour) +
                                  " BLOCKS/S");
}

void UpgradeMenu::setIncome(int32_t buildId, int32_t level, int32_t next) {
  const WidgetMap& widgets = mTransformDictionary;
  // The same count goes into both calculations, so the difference shown comes from the level
  // alone.
  const int32_t count = Player::getInstance().mBuildCount;
  widgets.setText("IncomeTitle", Language::getInstance().getText(122));
  widgets.setText("IncomeText", increment(Formula::buildProducesGold(buildId, level, count),
                                          Formula::buildProducesGold(buildId, next, count)));
  widgets.imageText("IncomeIcon", "IncomeText", WidgetMap::IconText::Right);
}

// Not press(), because the menu closes between the sound and the report: a handler that asks
// isOpen() during "Close" finds the menu already hidden.
void UpgradeMenu::onCloseClick() {
  accept();
  close();
  send("Close", 0);
}

void UpgradeMenu::onUpgradeClick() {
  // Trusts the state left by the last flushPage() instead of checking the price again. A refused
  // click sends nothing to the game.
  if (!mUpgradeButtonInteractable) {
    refuse();
    return;
  }
  press("Upgrade", mSelectedId);
  // Runs after the press so that a level or an amount of gold changed by the game's handler shows
  // at once, along with the new price and button state.
  flushPage(mSelectedId);
}

// The page has already switched when the game hears of the selection, so a handler that calls
// flush() redraws the new building, not the previous one.
void UpgradeMenu::onBuildButtonClick(int32_t buildId) {
  accept();
  switchBuild(buildId);
  send("Selected", buildId);
}

// Adds the menu's own state to the bound widgets. The animator and fill entries are left out when
// those components are missing, so a reader of the dump must not expect them.
nlohmann::json UpgradeMenu::dumpState() const {
  nlohmann::json state = ScreenController::dumpState();
  state["mSelectedId"] = mSelectedId;
  state["mUpgradeButtonInteractable"] = mUpgradeButtonInteractable;
  if (const Animator* animator = mAnimator.get())
    state["mAnimator"] = {{"state", animator->currentStateName()}, {"enabled", animator->enabled()}};
  if (const Image* fill = mTransformDictionary.image("BuildFill")) state["BuildFillAmount"] = fill->fillAmount();
  state["isOpen"] = isOpen();
  return state;
}
