/*
 * Measures the active children that have a RectTransform, optionally resizes its own rectangle to
 * fit them, then walks a cursor along the stacking axis and writes each child's local position.
 * Sizes are read from the RectTransforms as they stand, so children must be laid out before
 * arrange() runs.
 */
#include "engine/ui/LayoutGroup.h"

#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSettings.h"

void LayoutGroup::configure(const nlohmann::json& settings) {
  const std::string direction = UiSettings::text(settings, "direction", "Vertical", kTypeName);
  if (direction != "Vertical" && direction != "Horizontal")
    Log::write(kTypeName, ": direction \"", direction, "\" is neither Vertical nor Horizontal; using Vertical");
  mVertical = direction != "Horizontal";
  mSpacing = UiSettings::number(settings, "spacing", mSpacing, kTypeName);
  mPadding = UiSettings::vec4(settings, "padding", mPadding, kTypeName);
  mFitContent = UiSettings::flag(settings, "fitContent", mFitContent, kTypeName);
}

void LayoutGroup::arrange() {
  GameObject* self = gameObject();
  auto* own = self ? self->getComponent<RectTransform>() : nullptr;
  if (!own) return;
  std::vector<RectTransform*> items;
  for (const auto& child : self->children())
    if (child->activeSelf())
      if (auto* item = child->getComponent<RectTransform>()) items.push_back(item);

  const int axis = mVertical ? 1 : 0;
  float extent = mVertical ? mPadding.z + mPadding.w : mPadding.x + mPadding.y;
  for (size_t i = 0; i < items.size(); ++i) extent += items[i]->rect().size[axis] + (i > 0 ? mSpacing : 0.0f);
  if (mFitContent) {
    glm::vec2 sizeDelta = own->sizeDelta();
    // Size is anchor span plus size delta, so both change by the same amount. Vertical padding 10
    // and 10, spacing 5 and three items of 20 give 90; a 100 high box gets -10.
    sizeDelta[axis] += extent - own->rect().size[axis];
    own->setSizeDelta(sizeDelta);
  }

  // Read after the fit, because resizing moves the edges around the pivot.
  const UiRect box = own->rect();
  // Vertical stacks run down from the top edge, horizontal ones right from the left edge.
  float cursor = mVertical ? box.max().y - mPadding.z : box.min.x + mPadding.x;
  for (RectTransform* item : items) {
    const UiRect itemRect = item->rect();
    GameObject* node = item->gameObject();
    glm::vec3 local = node->localPosition();
    if (mVertical) {
      // Puts the item's top edge, not its pivot, at the cursor.
      local.y = cursor - itemRect.max().y;
      cursor -= itemRect.size.y + mSpacing;
    } else {
      local.x = cursor - itemRect.min.x;
      cursor += itemRect.size.x + mSpacing;
    }
    node->setLocalPosition(local);
  }
}
