/*
 * Builds one row per building a single time, then keeps the rows current by rewriting their
 * widgets from Player and Config. setTransform binds each row's widgets under keys made of a name
 * and the building's id, and the refresh finds them again by those keys. flushBuildBar refreshes
 * one row and records in mBuildButtonInteractable whether its price can be paid. A click reads
 * that record and not the player's stock, so its answer is as fresh as the row's last refresh.
 */
#include "screens/BuildMenu.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "core/AudioSourceManager.h"
#include "core/Config.h"
#include "core/Formula.h"
#include "core/GameFlags.h"
#include "core/Language.h"
#include "core/Player.h"
#include "core/ResourcesTools.h"
#include "core/Util.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace {
constexpr const char* kContentPath = "Menu/Scroll View/Viewport/Content";
constexpr const char* kRedOpen = "<color=#FF0000FF>";
constexpr const char* kRedClose = "</color>";
constexpr int kBarColours = 5;

// Shown only while the row is within reach.
const char* const kContentWidgets[] = {"BuildIcon",
                                       "BuildLevel",
                                       "BuildName",
                                       "BuildDescription",
                                       "BuildProducesResourcesIcon",
                                       "BuildProducesResourcesText",
                                       "BuildProducesGoldIcon",
                                       "BuildProducesGoldText"};

// One binding: addRow appends the building's id to the key, and the path starts at the row's root.
struct RowWidget {
  const char* key;
  const char* path;
};

const RowWidget kCommonWidgets[] = {{"BuildIcon", "Icon/Icon"},
                                    {"BuildLevel", "Level"},
                                    {"BuildName", "Name"},
                                    {"BuildDescription", "Description"},
                                    {"BuildProducesResourcesIcon", "Resources/Icon"},
                                    {"BuildProducesResourcesText", "Resources/Text"},
                                    {"BuildProducesGoldIcon", "Gold/Icon"},
                                    {"BuildProducesGoldText", "Gold/Text"},
                                    {"BuildButton", "Button"},
                                    {"BuildButtonText", "Button/Text"}};
// Building 1 is free; building 2 needs one resource; the others two.
const RowWidget kFreeWidgets[] = {{"BuildButtonResources", "Button/Resources"}};
// The number in a key is the requirement's place in the price list, counted from 1. flushBuildBar
// composes the same names from its loop index, so the two must stay in step.
const RowWidget kOneRequirementWidgets[] = {{"BuildLock", "BuildLock"},
                                            {"BuildButtonResources1Icon", "Button/Resources/Icon"},
                                            {"BuildButtonResources1Text", "Button/Resources/Text"}};
const RowWidget kTwoRequirementWidgets[] = {{"BuildLock", "BuildLock"},
                                            {"BuildButtonResources1Icon", "Button/Resources/Res1/Icon"},
                                            {"BuildButtonResources1Text", "Button/Resources/Res1/Text"},
                                            {"BuildButtonResources2Icon", "Button/Resources/Res2/Icon"},
                                            {"BuildButtonResources2Text", "Button/Resources/Res2/Text"}};

// addRow picks its widget tables by the same split of ids (1, 2, the rest); a change here needs
// the same change there.
const char* rowTemplate(int32_t buildId) {
  if (buildId == 1) return "UIBuild1";
  return buildId == 2 ? "UIBuild2" : "UIBuild3";
}

// For example, "BuildLock" and building 12 give "BuildLock12".
std::string keyOf(const std::string& name, int32_t buildId) { return name + std::to_string(buildId); }

std::string amountText(double amount) { return Util::formatNumber(amount, GameFlags::HASHTAG); }
}  // namespace

void BuildMenu::setTransform(GameObject* transform) {
  transform->setActive(false);
  mTransformDictionary.reset(transform);
  mTransformDictionary.bind("Close", transform, "Menu/Close", className());

  const int32_t count = Config::getInstance().getBuildCount();
  // Buttons refuse until flushBuildBar has run for their row. The size also sets the highest id
  // that later calls accept.
  mBuildButtonInteractable.assign(static_cast<size_t>(count), false);
  GameObject* content = transform->find(kContentPath);
  if (!content) Log::write("BuildMenu: no ", kContentPath, " under ", transform->name(), "; the menu has no rows");
  // Without the content node no row is built, yet the close button below is still wired.
  for (int32_t buildId = 1; content && buildId <= count; ++buildId) addRow(content, buildId);

  if (Button* closeButton = mTransformDictionary.button("Close")) closeButton->addListener([this] { onCloseClick(); });
  for (int32_t buildId = 1; buildId <= count; ++buildId)
    if (Button* buildButton = mTransformDictionary.button(keyOf("BuildButton", buildId)))
      buildButton->addListener([this, buildId] { onBuildButtonClick(buildId); });
}

void BuildMenu::addRow(GameObject* content, int32_t buildId) {
  const char* templateKey = rowTemplate(buildId);
  Template prototype = ResourcesTools::getPrefab(templateKey);
  // A missing template costs only this row: setTransform goes on with the next id.
  if (!prototype) {
    Log::write("BuildMenu: no row template ", templateKey, " for building ", buildId);
    return;
  }
  GameObject* row = content->scene()->instantiate(*prototype, content);
  // Effect looks the row up by this exact name to find where a flying icon starts, so both places
  // must agree on it.
  row->setName("Build" + std::to_string(buildId) + "(Clone)");
  row->setLocalScale(glm::vec3(1.0f));
  // The five bar colours repeat down the list.
  const GameObject* background = row->find("Background");
  // Ids start at 1, hence the shift before and after the remainder: building 5 gets BuildBar5,
  // building 6 gets (6 - 1) % 5 + 1, which is BuildBar1 again.
  if (Image* bar = background ? background->getComponent<Image>() : nullptr)
    bar->setSprite(ResourcesTools::getSprite("BuildBar" + std::to_string((buildId - 1) % kBarColours + 1)));

  mTransformDictionary.bindNode(keyOf("Build", buildId), row);
  // Generic because the tables are arrays of different lengths, and so of different types.
  auto bindAll = [&](const auto& widgets) {
    for (const RowWidget& widget : widgets)
      mTransformDictionary.bind(keyOf(widget.key, buildId), row, widget.path, className());
  };
  bindAll(kCommonWidgets);
  if (buildId == 1)
    bindAll(kFreeWidgets);
  else if (buildId == 2)
    bindAll(kOneRequirementWidgets);
  else
    bindAll(kTwoRequirementWidgets);
}

// Rewriting the rows on opening brings in whatever changed while the menu was closed.
void BuildMenu::open() {
  ScreenController::open();
  for (int32_t buildId = 1; buildId <= Config::getInstance().getBuildCount(); ++buildId) flushBuildBar(buildId);
}

void BuildMenu::flush() {
  if (isOpen()) open();
}

void BuildMenu::flushBuildBar(int32_t buildId) {
  // Valid ids run from 1 to the size set in setTransform; before that call the vector is empty and
  // every id is turned away.
  if (buildId < 1 || static_cast<size_t>(buildId) > mBuildButtonInteractable.size()) return;
  const WidgetMap& widgets = mTransformDictionary;
  const Player& player = Player::getInstance();
  const Config& config = Config::getInstance();
  const Language& language = Language::getInstance();
  const int32_t level = player.getBuildLevel(buildId);
  const Config::BuildLevelData& levelData = config.getBuildLevel(buildId, level);
  auto key = [buildId](const std::string& name) { return keyOf(name, buildId); };

  const bool locked = player.isBuildLock(buildId);
  if (buildId != 1) widgets.setActive(key("BuildLock"), locked);
  // There are three outcomes. A locked building shows its lock, without content or button. An
  // unlocked one shows everything if its resource is known or its requirements are met. If neither
  // holds, the content stays hidden while the lock and the button appear together.
  const bool visible = !locked && (!player.isResourcesLock(buildId) || player.checkBuildRequires(buildId, level));
  for (const char* widget : kContentWidgets) widgets.setActive(key(widget), visible);
  widgets.setActive(key("BuildButton"), visible || !locked);
  // Within reach by its requirements but its own resource still unknown: the price shows over the lock.
  if (!visible && !locked) widgets.setActive(key("BuildLock"), true);

  // From here on the widgets are filled whether or not they are showing; visibility was settled
  // above.
  widgets.setSprite(key("BuildIcon"), ResourcesTools::getBuildIconSprite(buildId, player.getBuildGrade(buildId)));
  widgets.setText(key("BuildLevel"), language.getText(115) + " " + std::to_string(level));
  widgets.setText(key("BuildName"), language.getText(config.getBuild(buildId).nameTextId));
  // Descriptions are consecutive language entries: building 1 reads text 90, building 2 reads text
  // 91.
  widgets.setText(key("BuildDescription"), language.getText(buildId + 89));
  widgets.setSprite(key("BuildProducesResourcesIcon"),
                    ResourcesTools::getResourcesIconSprite(levelData.producesResourcesId));
  widgets.setText(key("BuildProducesResourcesText"), "+" + amountText(levelData.producesResourcesQuantity));
  widgets.imageText(key("BuildProducesResourcesIcon"), key("BuildProducesResourcesText"));
  // The gold formula also takes the player's building count, so this text may change while the
  // building's own level does not.
  widgets.setText(key("BuildProducesGoldText"),
                  "+" + amountText(Formula::buildProducesGold(buildId, level, player.mBuildCount)));
  widgets.imageText(key("BuildProducesGoldIcon"), key("BuildProducesGoldText"));
  widgets.setText(key("BuildButtonText"), language.getText(123));

  // Building 1 skips the price check: its button is usable at once, and the early return leaves
  // the button's sprite untouched.
  if (buildId == 1) {
    mBuildButtonInteractable[0] = true;
    widgets.setText(key("BuildButtonResources"), language.getText(116));
    return;
  }
  // An empty price list leaves this true. One resource that falls short clears it, but the loop
  // runs on so that every price is written.
  bool ok = true;
  for (size_t i = 0; i < levelData.requiresList.size(); ++i) {
    const Config::RequiresData& need = levelData.requiresList[i];
    // For building 3 the first requirement ends up in BuildButtonResources1Icon3 and
    // BuildButtonResources1Text3.
    const std::string slot = "BuildButtonResources" + std::to_string(i + 1);
    std::string price = amountText(need.resourcesQuantity);
    // Having exactly enough counts: with 50 needed, a stock of 50 keeps the price plain and 49
    // turns it red.
    if (player.getResources(need.resourcesId) < need.resourcesQuantity) {
      price = kRedOpen + price + kRedClose;
      ok = false;
    }
    widgets.setSprite(key(slot + "Icon"), ResourcesTools::getResourcesIconSprite(need.resourcesId));
    widgets.setText(key(slot + "Text"), std::move(price));
    widgets.imageText(key(slot + "Icon"), key(slot + "Text"));
  }
  // The flag for building n sits at index n - 1. The button itself still receives clicks when
  // locked; this flag is what makes onBuildButtonClick refuse them.
  mBuildButtonInteractable[static_cast<size_t>(buildId - 1)] = ok;
  widgets.setSprite(key("BuildButton"), ResourcesTools::getSprite(ok ? "Button" : "ButtonLock"));
}

bool BuildMenu::isBuildButtonInteractable(int32_t buildId) const {
  // The range is tested before the index is used, so an id of 0 or one past the end answers false.
  return buildId >= 1 && static_cast<size_t>(buildId) <= mBuildButtonInteractable.size() &&
         mBuildButtonInteractable[static_cast<size_t>(buildId - 1)];
}

void BuildMenu::onCloseClick() {
  accept();
  close();
  send("Close", 0);
}

void BuildMenu::onBuildButtonClick(int32_t buildId) {
  if (!isBuildButtonInteractable(buildId)) {
    refuse();
    return;
  }
  press("Build", buildId);
  // Refreshed after the press, so that this row's price is checked against what the player has
  // left before the next click.
  flushBuildBar(buildId);
}

nlohmann::json BuildMenu::dumpState() const {
  nlohmann::json state = ScreenController::dumpState();
  nlohmann::json interactable = nlohmann::json::array();
  for (bool usable : mBuildButtonInteractable) interactable.push_back(usable);
  state["mBuildButtonInteractable"] = interactable;
  state["isOpen"] = isOpen();
  return state;
}
