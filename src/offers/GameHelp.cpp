/*
 * Runs the dialog that a lesson lives in, from building its widgets to destroying them. showHelp()
 * builds the lesson hidden, and update() reveals it once no other dialog blocks it, then types the
 * text, moves the arrow, lines up the copies and lets the lesson take its step. The lesson's own
 * code is reached through prepareLesson(), lessonFrameStep(), onButtonStep() and onCopyClick(),
 * which choose by mType and mStatus. mTextFinish is the signal between the two halves: type()
 * raises it and restartTexts() clears it.
 */
#include "offers/GameHelp.h"

#include <nlohmann/json.hpp>

#include "core/AudioSourceManager.h"
#include "core/Game.h"
#include "core/GameFlags.h"
#include "core/Language.h"
#include "core/ResourcesTools.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/BuildMenu.h"
#include "screens/ScreenTable.h"
#include "screens/UpgradeMenu.h"

namespace {
constexpr const char* kDialogAnimation = "help dialog";

// The first `count` characters of a UTF-8 text (code points, never half of one).
std::string prefix(const std::string& text, int32_t count) {
  // Stops at the lead byte of the character after the last one wanted, so trailing bytes stay with
  // their character. For "aéb" and a count of 2 it passes a, both bytes of é, and stops at b with
  // end at 3. A count beyond the text returns all of it.
  size_t end = 0;
  for (int32_t seen = 0; end < text.size(); ++end) {
    const bool lead = (static_cast<unsigned char>(text[end]) & 0xC0) != 0x80;
    if (lead && seen++ == count) break;
  }
  return text.substr(0, end);
}

int32_t characterCount(const std::string& text) {
  int32_t count = 0;
  for (const char byte : text)
    if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) ++count;
  return count;
}
}  // namespace

// Forgets an open lesson without destroying its widgets or recording it as done.
void GameHelp::setTransform(GameObject* transform) {
  mCanvas = transform;
  mSelf = nullptr;
  mCopies.clear();
  mTransformDictionary.clear();
}

bool GameHelp::showHelp(int32_t index) {
  // Tested before mType is set, because the open lesson's steps and its done record in close()
  // still depend on the old value.
  if (mSelf) {
    Log::write("show skip self != null");
    return false;
  }
  mType = index;
  if (Skip || PrefStore::instance().has(kPrefKey + std::to_string(index))) return false;
  GameObject* layer = mCanvas ? mCanvas->find("Other") : nullptr;
  Template prototype = ResourcesTools::getPrefab("UIHelp");
  if (!layer || !prototype) {
    Log::warning("GameHelp: no ", layer ? "template UIHelp" : "canvas layer Other", "; lesson ", index, " not shown");
    return false;
  }
  GameObject* self = layer->scene()->instantiate(*prototype, layer);
  self->setName("UIHelp(Clone)");
  mSelf = self;
  mTransformDictionary.reset(self);
  mDialog = mTransformDictionary.bind("HelpDialog", self, "HelpDialog", className());
  mText = nullptr;
  if (GameObject* text = mTransformDictionary.bind("Text", self, "HelpDialog/Dialog/Text", className())) {
    mText = text->getComponent<Text>();
    if (mText) mText->setText("");
  }
  mArrow = mTransformDictionary.bind("Arrow", self, "Arrow", className());
  mOther = mTransformDictionary.bind("Other", self, "Other", className());
  mBottom = mTransformDictionary.bind("Button", self, "Button", className());
  mTransformDictionary.bind("Next", self, "HelpDialog/Dialog/Next", className());
  // nextText() runs first, but mTextFinish is raised only by type() in a later update(). The press
  // that completes a text therefore does not also move the lesson on; that takes another press.
  if (Button* button = mTransformDictionary.button("Button")) button->addListener([this] {
      nextText();
      onButtonStep();
    });
  mDialogAnimator = mDialog ? mDialog->getComponent<Animator>() : nullptr;
  mTextList.clear();
  // Reset before prepareLesson(), which fills the texts and copies and may set the arrow's place;
  // clearing them afterwards would wipe the lesson.
  mListIndex = mTextIndex = mStatus = 0;
  mTimer = mArrowTimer = 0.0f;
  mTextFinish = false;
  mCopies.clear();
  mArrowPosition = mArrow ? mArrow->position() : glm::vec3(0.0f);

  // On failure nothing is stored in the preferences, so the same lesson can be asked for again.
  if (!prepareLesson()) {
    Log::warning("GameHelp: lesson ", index, " cannot be laid out; not shown");
    self->scene()->destroy(self);
    mSelf = nullptr;
    mTransformDictionary.clear();
    mCopies.clear();
    return false;
  }
  // Null here when the lesson dropped its arrow while being prepared.
  if (mArrow) {
    mArrow->setPosition(mArrowPosition);
    mArrow->setActive(false);
  }
  if (mOther) mOther->setActive(false);
  if (mDialogAnimator) mDialogAnimator->setEnabled(false);
  // Left hidden with its animator off; the first unblocked update() calls show(), so the opening
  // animation starts when the player can see it.
  self->setActive(false);

  Log::write("GameHelp: lesson ", index, " opens");
  AudioSourceManager::getInstance()->playSound("ui_teacher");
  UpgradeMenu& upgradeMenu = *UpgradeMenu::getInstance();
  // As its own close button does it, so the upgrades bought in it are saved.
  if (upgradeMenu.isOpen()) {
    upgradeMenu.close();
    if (Game::onButtonClick) Game::onButtonClick("Upgrade", "Close", 0);
  }
  BuildMenu& buildMenu = *BuildMenu::getInstance();
  if (buildMenu.isOpen()) buildMenu.close();
  return true;
}

bool GameHelp::isBlocked() {
  if (GameFlags::Loading) return true;
  const ScreenTable& screens = ScreenTable::current();
  for (const char* dialog : {"OfflineMenu", "GiftMenu", "UnlockBuildMenu"})
    if (screens.isScreenOpen(dialog)) return true;
  return false;
}

// While blocked, neither the typing nor the lesson's phase advances. The order below matters:
// type() comes before lessonFrameStep(), so a text finished in this frame is acted on at once, and
// the copies are aligned before a lesson reads their positions.
void GameHelp::update() {
  if (!mSelf) return;
  if (isBlocked()) {
    mSelf->setActive(false);
    return;
  }
  if (!mSelf->activeSelf()) show();
  type();
  bobArrow();
  followOriginals();
  lessonFrameStep();
}

// Runs again after each blocked stretch, so the dialog animation restarts while the text and phase
// carry on where they were.
void GameHelp::show() {
  mSelf->setActive(true);
  if (mDialogAnimator) {
    mDialogAnimator->setEnabled(true);
    mDialogAnimator->play(kDialogAnimation);
  }
}

void GameHelp::type() {
  const int32_t count = static_cast<int32_t>(mTextList.size());
  if (mListIndex < count) {
    mTimer += Time::deltaTime();
    if (mTimer > kTypeInterval) {
      // Set to zero rather than reduced by the interval, so a long frame still types only one
      // character.
      mTimer = 0.0f;
      const std::string& text = mTextList[static_cast<size_t>(mListIndex)];
      mTextIndex = std::min(mTextIndex + 1, characterCount(text));
      if (mText) mText->setText(prefix(text, mTextIndex));
    }
  }
  // Checked outside the timer so that a text completed by nextText() counts on the next update. An
  // empty list never finishes.
  if (count > 0 && mListIndex >= count - 1 && mTextIndex >= characterCount(mTextList.back())) mTextFinish = true;
}

void GameHelp::nextText() {
  const int32_t count = static_cast<int32_t>(mTextList.size());
  if (mListIndex >= count) return;
  const std::string& text = mTextList[static_cast<size_t>(mListIndex)];
  // First press on a half-typed text: show it whole and stay on it.
  if (mTextIndex < characterCount(text)) {
    mTextIndex = characterCount(text);
    if (mText) mText->setText(text);
    return;
  }
  // The last text stays up once whole: the lesson's own step decides what follows it. Moving past it would
  // leave nothing to finish, and a press in the frame the text became whole would stall the lesson.
  if (mListIndex + 1 >= count) return;
  ++mListIndex;
  mTextIndex = 0;
  mTimer = 0.0f;
  if (mText) mText->setText("");
}

void GameHelp::bobArrow() {
  if (!mArrow || !mArrow->activeSelf()) return;
  mArrowTimer += Time::deltaTime();
  if (mArrowTimer <= kArrowInterval) return;
  mArrowTimer = 0.0f;
  // Measured from the resting place and not from the current one, so the arrow cannot drift. The
  // first offset gives 0.25 * -0.1 = -0.025, and the swing stays within 0.075 either way.
  mArrow->setPosition(mArrowPosition + glm::vec3(0.0f, kArrowBob * mOffset[static_cast<size_t>(mOffsetIndex)], 0.0f));
  mOffsetIndex = (mOffsetIndex + 1) % static_cast<int32_t>(mOffset.size());
}

void GameHelp::followOriginals() {
  for (const Copy& copy : mCopies)
    if (copy.copy && copy.original) copy.copy->setPosition(copy.original->position());
}

// Does nothing without an open lesson, so a repeated call cannot store a second record. The key
// uses mType, which stays that of the open lesson because showHelp() refuses others meanwhile.
void GameHelp::close() {
  if (!mSelf) return;
  mSelf->scene()->destroy(mSelf.get());
  mSelf = nullptr;
  mText = nullptr;
  mArrow = nullptr;
  mDialogAnimator = nullptr;
  mCopies.clear();
  mTransformDictionary.clear();
  PrefStore::instance().set(kPrefKey + std::to_string(mType), "true");
}

bool GameHelp::isOpen() const { return static_cast<bool>(mSelf); }

// Enters a phase in which the player must press a copy: with the dialog button hidden, only a
// click on a copy can lead on.
void GameHelp::showTarget(int32_t status) {
  mStatus = status;
  if (mArrow) mArrow->setActive(true);
  if (mOther) mOther->setActive(true);
  showDialogButton(false);
  mArrowTimer = 0.0f;
}

// Clearing mTextFinish makes every step that waits for it wait for these new texts, even when the
// previous ones were complete.
void GameHelp::restartTexts(std::vector<int32_t> textIds) {
  const Language& language = Language::getInstance();
  mTextList.clear();
  for (const int32_t id : textIds) mTextList.push_back(language.getText(id));
  mListIndex = mTextIndex = 0;
  mTimer = 0.0f;
  mTextFinish = false;
  if (mText) mText->setText("");
}

void GameHelp::showDialogButton(bool show) {
  if (mBottom) mBottom->setActive(show);
  mTransformDictionary.setActive("Next", show);
}

GameObject* GameHelp::copyButton(const std::string& key, const std::string& path) {
  GameObject* original = mCanvas ? mCanvas->find(path) : nullptr;
  if (!original || !mOther) {
    Log::warning("GameHelp: no widget ", path, " to copy for lesson ", mType);
    return nullptr;
  }
  // Created at the original's place under mOther, so hiding mOther hides all copies together.
  GameObject* copy = mOther->scene()->instantiate(*original, original->position(), original->rotation(), mOther.get());
  copy->setName(key);
  if (Button* button = copy->getComponent<Button>()) {
    // The copy takes clicks even when the original is disabled; whether the press counts is
    // settled later by the lesson's click step.
    button->setInteractable(true);
    button->addListener([this, key] { onCopyClick(key); });
  }
  mTransformDictionary.bindNode(key, copy);
  // The record that copyNamed() and followOriginals() search; with equal keys copyNamed() returns
  // the earliest.
  mCopies.push_back({key, copy, original});
  return copy;
}

GameObject* GameHelp::copyNamed(const std::string& key) const {
  for (const Copy& copy : mCopies)
    if (copy.key == key) return copy.copy.get();
  return nullptr;
}

void GameHelp::setCopyActive(const std::string& key, bool active) const {
  if (GameObject* copy = copyNamed(key)) copy->setActive(active);
}

glm::vec3 GameHelp::centreOf(const GameObject& node) {
  const auto* rect = node.getComponent<RectTransform>();
  if (!rect) return node.position();
  glm::vec3 corners[4];
  rect->worldCorners(corners);
  // Corners 0 and 2 are opposite, so their mean is the middle: (0, 0) and (4, 2) give (2, 1).
  // Unlike the node's position, this does not depend on the pivot.
  return (corners[0] + corners[2]) * 0.5f;
}

void GameHelp::placeArrowAt(const GameObject& node, float height) {
  // Stored as the resting place as well, since bobArrow() would otherwise pull the arrow back to
  // the old one.
  mArrowPosition = centreOf(node) + glm::vec3(0.0f, height, 0.0f);
  if (mArrow) mArrow->setPosition(mArrowPosition);
}

void GameHelp::dropArrow() {
  // Hidden and forgotten rather than destroyed: the widget map still names it until the lesson goes.
  if (mArrow) mArrow->setActive(false);
  mArrow = nullptr;
}

void GameHelp::pressReal(const std::string& menu, const std::string& name, int32_t index, bool usable) {
  if (!usable) {
    refuse();
    return;
  }
  // Only the sound depends on the screen table; a usable press is dispatched either way.
  if (ScreenTable::current().handles(menu)) AudioSourceManager::getInstance()->playSound("ui_button2");
  if (Game::onButtonClick) Game::onButtonClick(menu, name, index);
}

nlohmann::json GameHelp::dumpState() const {
  nlohmann::json state = ScreenController::dumpState();
  state["mType"] = mType;
  state["mSelf"] = mSelf ? nlohmann::json(mSelf->name()) : nlohmann::json(nullptr);
  state["mStatus"] = mStatus;
  state["mListIndex"] = mListIndex;
  state["mTextIndex"] = mTextIndex;
  state["mTextFinish"] = mTextFinish;
  state["mTextList"] = mTextList;
  state["mOffsetIndex"] = mOffsetIndex;
  state["mArrowPosition"] = {mArrowPosition.x, mArrowPosition.y, mArrowPosition.z};
  // Absent from the dump once the arrow has been dropped, while mArrowPosition is still written.
  if (mArrow) {
    const glm::vec3 at = mArrow->position();
    state["arrowPosition"] = {at.x, at.y, at.z};
  }
  state["shown"] = mSelf && mSelf->activeSelf();
  if (const Animator* animator = mDialogAnimator.get())
    state["dialogAnimation"] = {{"enabled", animator->enabled()},
                                {"state", animator->currentStateName()},
                                {"normalizedTime", animator->normalizedTime()}};
  // Where each copy lies and where the widget it stands for lies: opposite corners in canvas units.
  auto corners = [](const GameObject* node) {
    const auto* rect = node ? node->getComponent<RectTransform>() : nullptr;
    if (!rect) return nlohmann::json(nullptr);
    glm::vec3 at[4];
    rect->worldCorners(at);
    return nlohmann::json{at[0].x, at[0].y, at[2].x, at[2].y};
  };
  nlohmann::json copies = nlohmann::json::object();
  for (const Copy& copy : mCopies)
    copies[copy.key] = {{"copy", corners(copy.copy.get())}, {"original", corners(copy.original.get())}};
  state["copies"] = copies;
  return state;
}
