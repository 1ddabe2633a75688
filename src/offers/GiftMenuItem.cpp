/*
 * Builds a gift offer's dialog hidden, then lets update() drive it once the offer is at the front
 * of GiftMenu's list. The first update shows the dialog; later ones run the sounds, reveal "Close"
 * and, when the opening animation ends, add the model. A press only reports its name and index
 * through mReport; the dialog goes when GiftMenu calls close(). That starts the model's "out"
 * animation, and update() waits for its end before finishClose() destroys the dialog and runs the
 * callback. mOpen means still answerable, while isOpen() means visible, so the two differ while
 * waiting and while closing.
 */
#include "offers/GiftMenuItem.h"

#include <nlohmann/json.hpp>

#include "core/AudioSourceManager.h"
#include "core/GameFlags.h"
#include "core/Language.h"
#include "core/ResourcesTools.h"
#include "core/Util.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {
constexpr float kCloseDelay = 2.0f;
constexpr float kWaitSoundDelay = 1.0f;

// Texts are Language ids. The model is a template name, and its scale applies equally to all three
// axes.
struct Kind {
  const char* type;
  int title;
  int text;  // 0: empty
  int button;
  const char* model;
  float modelScale;
};
constexpr Kind kKinds[] = {
    {"SpeedUp", 141, 0, 135, "UIHelpDialog", 0.0035f},
    {"GiftDrone", 143, 142, 144, "UIDrone", 0.5f},
    {"FreeBuild", 145, 0, 146, "UITreasure", 0.3f},
};
constexpr int kFreeButtonText = 116;

// The result points into the constant table, so it stays valid. An unknown type gives null, which
// leaves the dialog's texts empty and adds no model.
const Kind* kindOf(const std::string& type) {
  for (const Kind& kind : kKinds)
    if (type == kind.type) return &kind;
  return nullptr;
}

std::string text(int id) { return id > 0 ? Language::getInstance().getText(id) : std::string(); }

// A missing root, node or Text is skipped without a word, so a template lacking one label still
// gives a usable dialog.
void setText(GameObject* root, const char* path, const std::string& value) {
  const GameObject* node = root ? root->find(path) : nullptr;
  if (Text* label = node ? node->getComponent<Text>() : nullptr) label->setText(value);
}

void setActive(GameObject* root, const char* path, bool active) {
  if (GameObject* node = root ? root->find(path) : nullptr) node->setActive(active);
}

// The icon by its centre and the text by its left edge, centred together, as the other screens lay them out;
// a hidden icon takes no room.
void imageText(GameObject* group) {
  const GameObject* icon = group ? group->find("Icon") : nullptr;
  const GameObject* textNode = group ? group->find("Text") : nullptr;
  RectTransform* iconRect = icon ? icon->getComponent<RectTransform>() : nullptr;
  RectTransform* textRect = textNode ? textNode->getComponent<RectTransform>() : nullptr;
  const Text* label = textNode ? textNode->getComponent<Text>() : nullptr;
  if (!iconRect || !textRect || !label) return;
  // Only the x positions are replaced; each node keeps its own height from the template.
  const float iconWidth = icon->activeSelf() ? iconRect->rect().size.x : 0.0f;
  const Util::IconTextLayout layout = Util::imageText(iconWidth, label->preferredWidth());
  iconRect->setAnchoredPosition({layout.imageX, iconRect->anchoredPosition().y});
  textRect->setAnchoredPosition({layout.textX, textRect->anchoredPosition().y});
}

// The returned object is kept by the caller, because updateSounds() waits for the window sound's
// object to go.
GameObject* playSound(const char* name) { return AudioSourceManager::getInstance()->playSound(name); }
}  // namespace

GiftMenuItem::GiftMenuItem(GameObject* transform, std::string type, double number, int32_t index, bool free,
                           Report report)
    : mIndex(index), mGold(number), mType(std::move(type)), mIsFree(free), mReport(std::move(report)) {
  Template prototype = ResourcesTools::getPrefab("UIGift");
  if (!transform || !prototype) {
    Log::write("GiftMenuItem: cannot show the ", mType, " offer: ", transform ? "no template UIGift" : "no layer");
    return;
  }
  GameObject* self = transform->scene()->instantiate(*prototype, transform);
  self->setName("UIGift(Clone)");
  // Stays hidden while other offers are in front; the first update() takes this inactive state as
  // the sign to show it.
  self->setActive(false);
  mSelf = self;
  GameObject* menu = self->find("Menu");
  if (!menu) Log::write("GiftMenuItem: UIGift has no Menu");

  const Kind* kind = kindOf(mType);
  setText(menu, "Text", kind ? text(kind->text) : std::string());
  setText(menu, "Banner/Title", kind ? text(kind->title) : std::string());
  // A free offer has the same button text whatever its kind, so mIsFree is tested before the kind.
  setText(menu, "Show/Text", mIsFree ? text(kFreeButtonText) : kind ? text(kind->button) : std::string());

  // The text is set before the layout, since imageText() measures the label's preferred width.
  setText(menu, "Gold/Text", Util::formatNumber(number, GameFlags::HASHTAG));
  imageText(menu ? menu->find("Gold") : nullptr);
  if (number <= 0.0) setActive(menu, "Gold", false);
  if (mType == "SpeedUp") {
    setActive(menu, "Banner", false);
    setActive(menu, "Light", false);
  }
  GameObject* show = menu ? menu->find("Show") : nullptr;
  GameObject* closeButton = menu ? menu->find("Close") : nullptr;
  if (mIsFree) {
    // A free offer plays no video, and its button stands alone: no video icon, and it takes the place
    // between its own and the "Close" button's.
    setActive(menu, "Show/Icon", false);
    // For example, with "Show" at y -200 and "Close" at y -300, the free offer's button goes to y
    // -250.
    RectTransform* showRect = show ? show->getComponent<RectTransform>() : nullptr;
    const RectTransform* closeRect = closeButton ? closeButton->getComponent<RectTransform>() : nullptr;
    if (showRect && closeRect)
      showRect->setAnchoredPosition(
          {showRect->anchoredPosition().x, (showRect->anchoredPosition().y + closeRect->anchoredPosition().y) / 2.0f});
  }
  // Must follow the hiding of the video icon above, or the free offer's text would still leave
  // room for it.
  imageText(show);

  setText(menu, "Close/Text", text(136));
  if (closeButton) closeButton->setActive(false);
  mClose = closeButton;

  // The listeners capture this, so the item must not move in memory; GiftMenu holds it by
  // unique_ptr and copying is deleted. The reported name is, for instance, "ShowGiftDrone".
  if (Button* button = show ? show->getComponent<Button>() : nullptr)
    button->addListener([this] { onPress("Show" + mType); });
  if (Button* button = closeButton ? closeButton->getComponent<Button>() : nullptr)
    button->addListener([this] { onPress("Close"); });
  // A free offer is taken or left only through "Show".
  if (mIsFree) mClose = nullptr;
  mAnimator = self->getComponent<Animator>();
}

// Covers an offer dropped with its dialog still there, as when GiftMenu::setTransform clears the
// list. After finishClose() the handle is empty and nothing is left to do.
GiftMenuItem::~GiftMenuItem() {
  if (GameObject* self = mSelf.get()) self->scene()->destroy(self);
}

// Once close() has cleared mOpen, presses during the "out" animation are dropped.
void GiftMenuItem::onPress(const std::string& name) {
  if (!mOpen || !mReport) return;
  mReport(name, mIndex);
}

bool GiftMenuItem::isOpen() const {
  const GameObject* self = mSelf.get();
  return self && self->activeSelf();
}

void GiftMenuItem::updateSounds() {
  // 0 waits for the window sound's object to go, then plays "ui_getbox"; 1 waits one more second,
  // then plays "ui_wait_time"; 2 is the end of the run.
  if (mSoundStatus == 0) {
    if (mSoundObj) return;
    mSoundObj = playSound("ui_getbox");
    mSoundStatus = 1;
  } else if (mSoundStatus == 1) {
    mSoundTimer += Time::deltaTime();
    if (mSoundTimer < kWaitSoundDelay) return;
    mSoundObj = playSound("ui_wait_time");
    mSoundStatus = 2;
  }
}

void GiftMenuItem::update() {
  GameObject* self = mSelf.get();
  // The callback must still run here, or GiftMenu would keep this offer at its front and the next
  // one would not show.
  if (!self) {
    // Gone with its scene: nothing to wait for.
    if (mWaitClose) finishClose();
    return;
  }
  if (!self->activeSelf()) {
    mSoundStatus = 0;
    mSoundTimer = 0.0f;
    mSoundObj = playSound("ui_window");
    self->setActive(true);
    // Other kinds, such as the speed-up, start at the end of the run and so have only the window
    // sound.
    if (mType != "GiftDrone" && mType != "FreeBuild") mSoundStatus = 2;
  }
  updateSounds();
  if (mWaitClose && modelOutFinished()) {
    finishClose();
    return;
  }
  // From here on only for an unanswered offer: a closing one must not gain a model or have its
  // "out" animation replaced.
  if (!mOpen) return;
  // mClose is empty for a free offer, so its button stays hidden. The timer is tested before it
  // grows: with frames of 0.5 s it reaches 2.5 in the fifth frame, and the button shows in the
  // sixth.
  if (GameObject* closeButton = mClose.get(); closeButton && !closeButton->activeSelf()) {
    if (mTimer > kCloseDelay)
      closeButton->setActive(true);
    else
      mTimer += Time::deltaTime();
  }
  // Switching the animator off makes this step run once, so addModel() gets a single try.
  if (Animator* animator = mAnimator.get(); animator && animator->enabled() && animator->normalizedTime() >= 1.0f) {
    animator->setEnabled(false);
    addModel();
  }
  if (Animator* item = mItemAnimator.get();
      item && item->currentStateName() == "in" && item->normalizedTime() >= 1.0f)
    item->play("idle");
}

void GiftMenuItem::addModel() {
  const Kind* kind = kindOf(mType);
  GameObject* place = mSelf ? mSelf->find("Menu/Item") : nullptr;
  // If the template is missing, mModelAdded stays false and both animation handles stay empty, so
  // close() finishes at once.
  if (!kind || !place || mModelAdded) return;
  Template prototype = ResourcesTools::getPrefab(kind->model);
  if (!prototype) {
    Log::write("GiftMenuItem: no model template ", kind->model, " for the ", mType, " offer");
    return;
  }
  mModelAdded = true;
  GameObject* model = place->scene()->instantiate(*prototype, place);
  model->setName(std::string(kind->model) + "(Clone)");
  model->setLocalScale(glm::vec3(kind->modelScale));
  // The speed-up's banner is hidden, so its title text appears in the model's own dialog instead.
  // It sets no animation handle and closes without waiting.
  if (mType == "SpeedUp") {
    model->setLocalPosition(glm::vec3(0.0f, 1.0f, 0.0f));
    setText(model, "Dialog/Text", text(141));
  }
  GameObject* inner = model->find("Model");
  if (mType == "GiftDrone") {
    if (Animation* animation = inner ? inner->getComponent<Animation>() : nullptr) {
      animation->play("in");
      animation->playQueued("idle");
      mAnimation = animation;
    }
  } else if (mType == "FreeBuild") {
    if (Animator* animator = inner ? inner->getComponent<Animator>() : nullptr) {
      animator->play("in");
      mItemAnimator = animator;
    }
  }
}

// Asked only after close() has started "out". The Animator's state name is checked too, because a
// finished "in" or "idle" must not count as the end. With no animation left to watch, the answer
// is yes.
bool GiftMenuItem::modelOutFinished() const {
  if (mAnimation) return !mAnimation->isPlaying();
  if (mItemAnimator) return mItemAnimator->currentStateName() == "out" && mItemAnimator->normalizedTime() >= 1.0f;
  return true;
}

void GiftMenuItem::close(CloseCallback cb) {
  // A second answer (a press and the advert's finish in one frame) must not start the closing again.
  if (mWaitClose) return;
  mCb = std::move(cb);
  if (mAnimation)
    mAnimation->play("out");
  else if (mItemAnimator)
    mItemAnimator->play("out");
  mOpen = false;
  mWaitClose = true;
  // Without a model to wait for, the callback runs inside this call; GiftMenu::close therefore
  // checks for a closed front right afterwards.
  if (!mAnimation && !mItemAnimator) finishClose();
}

void GiftMenuItem::finishClose() {
  mWaitClose = false;
  AudioSourceManager::getInstance()->playSound("ui_window");
  if (GameObject* self = mSelf.get()) self->scene()->destroy(self);
  mSelf = nullptr;
  // Comes last, when the dialog is already gone. GiftMenu's callback only sets a flag, and the
  // list drops this item after the call has returned.
  if (CloseCallback cb = std::move(mCb)) cb();
}

nlohmann::json GiftMenuItem::dumpState() const {
  const GameObject* closeButton = mClose.get();
  return {{"mType", mType},
          {"mGold", mGold},
          {"mIsFree", mIsFree},
          {"mIndex", mIndex},
          {"mOpen", mOpen},
          {"shown", isOpen()},
          {"mTimer", mTimer},
          {"closeShown", closeButton != nullptr && closeButton->activeSelf()},
          {"mWaitClose", mWaitClose},
          {"mSoundStatus", mSoundStatus},
          {"model", mModelAdded}};
}
