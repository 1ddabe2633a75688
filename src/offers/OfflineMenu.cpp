/*
 * Shows what was earned while the player was away, as plain amounts and as three times those
 * amounts. open() builds a fresh dialog from the template, binds its widgets by name in
 * mTransformDictionary, fills both sets of amounts and resets the timers. Each update() then
 * advances the tripled amounts from zero, reveals "Close" after a delay and switches off the
 * finished opening animator. "Show" only sends a press and leaves the dialog up, while "Close"
 * takes it down before sending its answer. Widget names carry the resource id, which is how the
 * counting finds the labels bound at opening.
 */
#include "offers/OfflineMenu.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "core/AudioSourceManager.h"
#include "core/GameFlags.h"
#include "core/Language.h"
#include "core/ResourcesTools.h"
#include "core/Util.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace {
constexpr const char* kTemplate = "UIOffline";
constexpr float kCloseDelay = 2.0f;

std::string amount(double value) { return Util::formatNumber(value, GameFlags::HASHTAG); }
std::string text(int id) { return Language::getInstance().getText(id); }
// For id 4, "ResourcesShowText" becomes "ResourcesShowText4". Binding and counting must build the
// same name, or the label is not found.
std::string numbered(const char* key, int32_t n) { return key + std::to_string(n); }
}  // namespace

// Names bound under the former layer are dropped first, and mOpen stops update() until the next
// open().
void OfflineMenu::setTransform(GameObject* transform) {
  mCanvas = transform;
  mTransformDictionary.clear();
  mTransformDictionary.bindNode("Canvas", transform);
  mOpen = false;
}

// Each child of the group is a layout for one number of resources. With three kinds, the first
// layout having exactly three children is shown and the others are hidden; if none fits, all are
// hidden and the result is null.
GameObject* OfflineMenu::chooseLayout(GameObject* group, size_t kinds) const {
  GameObject* chosen = nullptr;
  if (!group) return nullptr;
  for (const auto& layout : group->children()) {
    const bool fits = layout->childCount() == kinds && !chosen;
    layout->setActive(fits);
    if (fits) chosen = layout.get();
  }
  return chosen;
}

void OfflineMenu::fillPlainResources(GameObject* menu, const Resources& resources) {
  GameObject* layout = chooseLayout(menu->find("Resources"), resources.size());
  // Cleared before the early return, so amounts from an earlier opening are not counted again when
  // no layout fits.
  mShowResources.clear();
  if (!layout) return;
  WidgetMap& map = mTransformDictionary;
  // Slots follow the order of the resources, while names follow their ids: ids 4 and 7 fill "Res1"
  // and "Res2" but are bound as "ResourcesText4" and "ResourcesText7".
  int32_t slot = 1;
  for (const auto& [id, units] : resources) {
    const std::string path = "Res" + std::to_string(slot++);
    map.bind(numbered("ResourcesText", id), layout, path + "/Text", className());
    map.bind(numbered("ResourcesIcon", id), layout, path + "/Icon", className());
    map.setText(numbered("ResourcesText", id), amount(units));
    map.setSprite(numbered("ResourcesIcon", id), ResourcesTools::getResourcesIconSprite(id));
    map.imageText(numbered("ResourcesIcon", id), numbered("ResourcesText", id));
    // Keeps the tripled amount for showCount(), so 5 units count up to 15. The value is widened to
    // 64 bits before it is multiplied.
    mShowResources.emplace_back(id, 3 * static_cast<int64_t>(units));
  }
}

// Uses the same slot order as the plain rows, so each resource has the same place in both groups.
// The labels start at "0" and showCount() raises them.
void OfflineMenu::bindCountingResources(GameObject* menu, const Resources& resources) {
  GameObject* layout = chooseLayout(menu->find("ResourcesShow"), resources.size());
  if (!layout) return;
  WidgetMap& map = mTransformDictionary;
  int32_t slot = 1;
  for (const auto& [id, units] : resources) {
    const std::string path = "Res" + std::to_string(slot++);
    map.bind(numbered("ResourcesShowText", id), layout, path + "/Text", className());
    map.bind(numbered("ResourcesShowIcon", id), layout, path + "/Icon", className());
    map.setText(numbered("ResourcesShowText", id), "0");
    map.setSprite(numbered("ResourcesShowIcon", id), ResourcesTools::getResourcesIconSprite(id));
    map.imageText(numbered("ResourcesShowIcon", id), numbered("ResourcesShowText", id));
  }
}

// Moves the amounts down by half the free space under them in the column. It needs the layout
// already chosen, because only active rows are measured. The shift adds to the template's
// positions, so it may run once per dialog.
void OfflineMenu::centreAmounts(GameObject* menu) {
  const auto rectOf = [menu](const char* path) -> RectTransform* {
    const GameObject* node = menu->find(path);
    return node ? node->getComponent<RectTransform>() : nullptr;
  };
  const RectTransform* column = rectOf("Plain");
  const RectTransform* rows = rectOf("Resources");
  if (!column || !rows) return;
  // Heights below the menu's top edge: the column hangs from its top, the rows' group likewise.
  float lowest = 0.0f;
  // The group was found above, so this lookup cannot be null. With no active rows, lowest stays 0
  // and the group's own position counts as the bottom.
  for (const auto& layout : menu->find("Resources")->children()) {
    if (!layout->activeSelf()) continue;
    for (const auto& slot : layout->children())
      if (const RectTransform* rect = slot->getComponent<RectTransform>())
        lowest = std::min(lowest, rect->anchoredPosition().y - rect->sizeDelta().y / 2.0f);
  }
  const float contentBottom = rows->anchoredPosition().y + lowest;
  const float columnBottom = column->anchoredPosition().y - column->sizeDelta().y;
  // With the content ending at -300 and the column at -400, everything moves down by 50. Content
  // reaching below the column would give a negative shift, which becomes 0.
  const float shift = std::max(0.0f, (contentBottom - columnBottom) / 2.0f);
  // The counting groups move by the same distance as the plain ones, though only the plain rows
  // were measured, so both sets stay aligned.
  for (const char* path : {"Gold", "Resources", "GoldShow", "ResourcesShow"})
    if (RectTransform* rect = rectOf(path)) rect->setAnchoredPosition(rect->anchoredPosition() - glm::vec2(0.0f, shift));
}

void OfflineMenu::open(double offlineIncome, const Resources& offlineResources) {
  GameObject* canvas = mCanvas.get();
  Template prototype = ResourcesTools::getPrefab(kTemplate);
  if (!canvas || !prototype) {
    Log::write("OfflineMenu: cannot open: ", canvas ? "no template UIOffline" : "no canvas layer");
    return;
  }
  // A dialog still up is replaced without the closing sound.
  if (isOpen()) forgetDialog();
  GameObject* dialog = canvas->scene()->instantiate(*prototype, canvas);
  dialog->setName(std::string(kTemplate) + "(Clone)");
  dialog->setActive(true);
  WidgetMap& map = mTransformDictionary;
  map.reset(dialog);
  map.bindNode("Canvas", canvas);
  GameObject* menu = map.bind("Menu", dialog, "Menu", className());
  // Without a "Menu" node the dialog itself serves as the root, so the lookups below still have an
  // object to search.
  if (!menu) menu = dialog;

  map.bind("Title", menu, "Banner/Title", className());
  map.setText("Title", text(152));
  map.bind("GoldText", menu, "Gold/Text", className());
  map.bind("GoldIcon", menu, "Gold/Icon", className());
  map.setText("GoldText", amount(offlineIncome));
  map.imageText("GoldIcon", "GoldText");

  // Both fills come before centreAmounts(), which measures the rows that the first one made
  // active.
  fillPlainResources(menu, offlineResources);
  bindCountingResources(menu, offlineResources);
  centreAmounts(menu);

  // The end value of the count: an income of 1000 counts up to 3000.
  mShowNumber = 3.0 * offlineIncome;
  map.bind("GoldShowText", menu, "GoldShow/Text", className());
  map.bind("GoldShowIcon", menu, "GoldShow/Icon", className());
  map.setText("GoldShowText", amount(0.0));
  map.imageText("GoldShowIcon", "GoldShowText");

  // The button is laid out for its first line alone; the second line goes under it.
  map.bind("Show", menu, "Show", className());
  map.bind("ShowText", menu, "Show/Text", className());
  map.bind("ShowIcon", menu, "Show/Icon", className());
  map.setText("ShowText", text(153));
  map.imageText("ShowIcon", "ShowText");
  map.setText("ShowText", text(153) + "\n" + text(154));

  map.bind("Close", menu, "Close", className());
  map.bind("CloseText", menu, "Close/Text", className());
  map.setText("CloseText", text(155));
  map.setActive("Close", false);

  // The dialog stays up after "Show": the video's finish step closes it.
  if (Button* show = map.button("Show")) show->addListener([this] { press("Show", 0); });
  if (Button* closeButton = map.button("Close"))
    closeButton->addListener([this] {
      // The dialog is taken down before "Close" is sent, so isOpen() is already false when the
      // answer goes out.
      accept();
      close();
      send("Close", 0);
    });

  // Both start again with each opening, so the delay and the count do not carry over from the last
  // dialog.
  mTimer = 0.0f;
  mRate = 0.0f;
  mOpen = true;
  mAnimator = dialog->getComponent<Animator>();
  AudioSourceManager::getInstance()->playSound("ui_window");
}

void OfflineMenu::forgetDialog() {
  if (GameObject* dialog = mTransformDictionary.node("Self")) dialog->scene()->destroy(dialog);
  // Every widget went with the dialog; only the layer stays.
  mTransformDictionary.clear();
  if (GameObject* canvas = mCanvas.get()) mTransformDictionary.bindNode("Canvas", canvas);
  mOpen = false;
}

void OfflineMenu::close() {
  // A second close finds no dialog and does nothing, not even play the sound.
  if (!mTransformDictionary.has("Self")) return;
  AudioSourceManager::getInstance()->playSound("ui_window");
  forgetDialog();
}

bool OfflineMenu::isOpen() const {
  const GameObject* dialog = mTransformDictionary.node("Self");
  return dialog && dialog->activeSelf();
}

void OfflineMenu::showCount() {
  const WidgetMap& map = mTransformDictionary;
  const GameObject* goldText = map.node("GoldShowText");
  const GameObject* goldIcon = map.node("GoldShowIcon");
  // The count stands still until the gold label and icon are both visible, and ends once the rate
  // reaches 1.
  if (!goldText || !goldIcon || !goldText->activeInHierarchy() || !goldIcon->activeInHierarchy() || mRate >= 1.0f)
    return;
  // The count lasts one second, whatever the amount: 3000 shows as 750 after 0.25 s and 1500 after
  // 0.5 s. The cap makes the last step land on the full amount.
  mRate = std::min(mRate + Time::deltaTime(), 1.0f);
  map.setText("GoldShowText", amount(mShowNumber * mRate));
  // The text's width changes as the number grows, so icon and text are centred again at each step.
  map.imageText("GoldShowIcon", "GoldShowText");
  for (const auto& [id, units] : mShowResources) {
    map.setText(numbered("ResourcesShowText", id), amount(static_cast<double>(mRate) * static_cast<double>(units)));
    map.imageText(numbered("ResourcesShowIcon", id), numbered("ResourcesShowText", id));
  }
}

void OfflineMenu::update() {
  if (!mOpen) return;
  showCount();
  // The timer grows before it is tested, and exactly two seconds is not enough: with frames of 0.5
  // s the button shows in the fifth.
  if (GameObject* closeButton = mTransformDictionary.node("Close"); closeButton && !closeButton->activeSelf()) {
    mTimer += Time::deltaTime();
    if (mTimer > kCloseDelay) closeButton->setActive(true);
  }
  // The opening animation has reached its end; once disabled, the animator no longer passes this
  // test.
  if (Animator* animator = mAnimator.get(); animator && animator->enabled() && animator->normalizedTime() >= 1.0f)
    animator->setEnabled(false);
}

nlohmann::json OfflineMenu::dumpState() const {
  nlohmann::json state = ScreenController::dumpState();
  nlohmann::json resources = nlohmann::json::array();
  for (const auto& [id, units] : mShowResources) resources.push_back({id, units});
  state["mTimer"] = mTimer;
  state["mOpen"] = mOpen;
  state["mShowNumber"] = mShowNumber;
  state["mShowResources"] = resources;
  state["mRate"] = mRate;
  state["animating"] = mAnimator && mAnimator->enabled();
  return state;
}
