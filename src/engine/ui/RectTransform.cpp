/*
 * Turns anchors, pivot and size delta into a size and an anchor reference, and moves the object so
 * its pivot lies at that reference plus the anchored position. Once placed, the object's local
 * position is the only store of the anchored position, which is worked out against the reference
 * of the last placement. Each layout reads the parent's stored size, so parents must be laid out
 * before their children. Setters and layout report changed state through
 * GameObject::noteLayoutChange().
 */
#include "engine/ui/RectTransform.h"

#include <cstring>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSettings.h"

namespace {
// Layout state changes bit for bit move the layout version, so canvases know to lay out again.
template <class T>
void assign(T& field, const T& value) {
  // Unchanged values return early, so repeating a settled layout doesn't move the version. T must
  // be plain data without padding bytes.
  if (std::memcmp(&field, &value, sizeof(T)) == 0) return;
  field = value;
  GameObject::noteLayoutChange();
}
}  // namespace

RectPlacement RectTransform::place(const UiRect& parentRect, const glm::vec2& anchorMin, const glm::vec2& anchorMax,
                                   const glm::vec2& pivot, const glm::vec2& sizeDelta) {
  RectPlacement placement;
  // A 400 wide parent with anchors 0..1 and size delta -20 gives 380; with coinciding anchors the
  // size is the size delta alone.
  placement.size = parentRect.size * (anchorMax - anchorMin) + sizeDelta;
  // Stretched anchors measure from the point between them that the pivot picks.
  const glm::vec2 anchorPoint = anchorMin + (anchorMax - anchorMin) * pivot;
  placement.anchorReference = parentRect.min + parentRect.size * anchorPoint;
  return placement;
}

RectTransform::RectTransform(const RectTransform& other)
    : ComponentOf<RectTransform>(other),
      mAnchorMin(other.mAnchorMin),
      mAnchorMax(other.mAnchorMax),
      mPivot(other.mPivot),
      mSizeDelta(other.mSizeDelta),
      mPendingPosition(other.anchoredPosition()),
      mSize(other.mSize) {
  // mPlaced stays false in the copy, so its first applyLayout() compares against this position to
  // see whether it was moved meanwhile.
  if (const GameObject* source = other.gameObject()) {
    mHasCopiedLocal = true;
    mCopiedLocal = glm::vec2(source->localPosition());
  }
}

void RectTransform::configure(const nlohmann::json& settings) {
  if (UiSettings::flag(settings, "stretch", false, kTypeName)) {
    mAnchorMin = glm::vec2(0.0f);
    mAnchorMax = glm::vec2(1.0f);
    mSizeDelta = glm::vec2(0.0f);
  }
  // Later keys override earlier ones: stretch, then the shared anchor, then the separate anchors
  // and size delta. So stretch with a size delta of -20 makes an inset box.
  const glm::vec2 anchor = UiSettings::vec2(settings, "anchor", mAnchorMin, kTypeName);
  if (settings.contains("anchor")) mAnchorMin = mAnchorMax = anchor;
  mAnchorMin = UiSettings::vec2(settings, "anchorMin", mAnchorMin, kTypeName);
  mAnchorMax = UiSettings::vec2(settings, "anchorMax", mAnchorMax, kTypeName);
  mPivot = UiSettings::vec2(settings, "pivot", mPivot, kTypeName);
  mSizeDelta = UiSettings::vec2(settings, "sizeDelta", mSizeDelta, kTypeName);
  mPendingPosition = UiSettings::vec2(settings, "anchoredPosition", mPendingPosition, kTypeName);
}

void RectTransform::awake() { applyLayout(); }

void RectTransform::setAnchors(const glm::vec2& anchorMin, const glm::vec2& anchorMax) {
  // The anchored position is kept, not the place on screen: in a centred 400 wide parent, going
  // from anchor 0.5 to 0 moves the reference from 0 to -200 and the widget 200 to the left.
  const glm::vec2 position = anchoredPosition();
  assign(mAnchorMin, anchorMin);
  assign(mAnchorMax, anchorMax);
  setAnchoredPosition(position);
}

void RectTransform::setPivot(const glm::vec2& pivot) {
  const glm::vec2 position = anchoredPosition();
  assign(mPivot, pivot);
  setAnchoredPosition(position);
}

void RectTransform::setSizeDelta(const glm::vec2& sizeDelta) {
  assign(mSizeDelta, sizeDelta);
  // The size is refreshed at once so that a caller such as LayoutGroup::arrange() can read the new
  // rect() straight away. The anchor reference doesn't depend on the size delta and needs no
  // update.
  if (gameObject()) assign(mSize, place(parentRect(), mAnchorMin, mAnchorMax, mPivot, mSizeDelta).size);
}

glm::vec2 RectTransform::anchoredPosition() const {
  if (!mPlaced || !gameObject()) return mPendingPosition;
  return glm::vec2(gameObject()->localPosition()) - mAnchorReference;
}

void RectTransform::setAnchoredPosition(const glm::vec2& position) {
  GameObject* object = gameObject();
  if (!object) {
    mPendingPosition = position;
    return;
  }
  const RectPlacement placement = place(parentRect(), mAnchorMin, mAnchorMax, mPivot, mSizeDelta);
  const glm::vec3 local = object->localPosition();
  object->setLocalPosition({position + placement.anchorReference, local.z});
  // This counts as a placement even before awake(), so a later applyLayout() no longer uses the
  // pending position.
  keepPlacement(placement);
}

// Needs an owning object. Callers must finish using the old anchor reference first, since it is
// overwritten here.
void RectTransform::keepPlacement(const RectPlacement& placement) {
  assign(mSize, placement.size);
  assign(mAnchorReference, placement.anchorReference);
  const GameObject* parent = gameObject()->parent();
  if (!(mLayoutParent == parent)) {
    mLayoutParent = parent;
    GameObject::noteLayoutChange();
  }
  assign(mPlaced, true);
}

UiRect RectTransform::rect() const { return {-mPivot * mSize, mSize}; }

void RectTransform::worldCorners(glm::vec3 (&corners)[4]) const {
  const UiRect r = rect();
  const glm::mat4 toWorld = gameObject() ? gameObject()->localToWorldMatrix() : glm::mat4(1.0f);
  const glm::vec2 points[4] = {r.min, {r.min.x, r.max().y}, r.max(), {r.max().x, r.min.y}};
  for (int i = 0; i < 4; ++i) corners[i] = glm::vec3(toWorld * glm::vec4(points[i], 0.0f, 1.0f));
}

void RectTransform::applyLayout() {
  GameObject* object = gameObject();
  if (!object) return;
  const RectPlacement placement = place(parentRect(), mAnchorMin, mAnchorMax, mPivot, mSizeDelta);
  glm::vec3 local = object->localPosition();
  if (!mPlaced) {
    const bool movedSinceCopy = mHasCopiedLocal && glm::vec2(local) != mCopiedLocal;
    if (!movedSinceCopy) local = {mPendingPosition + placement.anchorReference, local.z};
  } else if (mLayoutParent == object->parent()) {
    // Shifts by the change in reference: at anchor 1, a centred parent growing from 400 to 600
    // wide moves it from 200 to 300, so the widget goes 100 right. Under a new parent the local
    // position is left alone and the anchored position follows from the new reference.
    local += glm::vec3(placement.anchorReference - mAnchorReference, 0.0f);
  }
  object->setLocalPosition(local);
  keepPlacement(placement);
}

UiRect RectTransform::parentRect() const {
  const GameObject* parent = gameObject() ? gameObject()->parent() : nullptr;
  return parent ? nodeRect(*parent) : UiRect{};
}

UiRect nodeRect(const GameObject& node) {
  if (const auto* canvas = node.getComponent<Canvas>()) return canvas->rect();
  if (const auto* rectTransform = node.getComponent<RectTransform>()) return rectTransform->rect();
  const GameObject* parent = node.parent();
  if (!parent) return {};
  UiRect inherited = nodeRect(*parent);
  // Only the node's offset is taken out, not its rotation or scale: a parent minimum of -200 seen
  // from a node at 50 becomes -250.
  inherited.min -= glm::vec2(node.localPosition());
  return inherited;
}
