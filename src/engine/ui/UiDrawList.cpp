/*
 * Gathers what the canvases draw into one vertex array and a list of elements that each own a
 * consecutive range of it. build() walks the canvases and has each graphic make its quads, which
 * append() moves into world units. cover() and dropBefore() then work on that result; an index
 * from cover() is good only until the elements change.
 */
#include "engine/ui/UiDrawList.h"

#include <algorithm>

#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/Graphic.h"

void UiDrawList::build(const std::vector<Canvas*>& canvases) {
  mVertices.clear();
  mElements.clear();
  for (const Canvas* canvas : canvases) {
    walkCanvas(*canvas, CanvasWalkMode::Drawing, [&](const GameObject& node, const CanvasNodeState& state) {
      if (state.alpha <= 0.0f) return;
      const auto* button = node.getComponent<Button>();
      bool firstGraphic = true;
      for (const auto& component : node.components()) {
        const auto* graphic = dynamic_cast<const Graphic*>(component.get());
        if (!graphic) continue;
        // A button tints the first graphic of its own object.
        glm::vec4 tint(1.0f, 1.0f, 1.0f, state.alpha);
        if (button && button->enabled() && firstGraphic) tint *= button->tint();
        // Cleared before the enabled test, so a disabled first graphic still uses up the button's
        // tint and the next one is not tinted in its place.
        firstGraphic = false;
        if (!graphic->enabled()) continue;
        mScratch.clear();
        graphic->buildMesh(nodeRect(node), tint, mScratch);
        // append() needs at least one vertex: without any, the bounds would keep their inverted
        // starting values.
        if (!mScratch.empty()) append(graphic->texture(), state.clip, mScratch, state.toWorld);
      }
    });
  }
}

void UiDrawList::append(const UiTexture& texture, const std::optional<UiRect>& clip, const UiQuads& quads,
                        const glm::mat4& toWorld) {
  glm::vec2 low(1e30f), high(-1e30f);
  const size_t first = mVertices.size();
  for (UiVertex vertex : quads) {
    vertex.position = glm::vec2(toWorld * glm::vec4(vertex.position, 0.0f, 1.0f));
    low = glm::min(low, vertex.position);
    high = glm::max(high, vertex.position);
    mVertices.push_back(vertex);
  }
  mElements.push_back({texture, clip, UiRect{low, high - low}, first, quads.size()});
}

namespace {
bool isOpaque(const Sprite& sprite) {
  const std::vector<std::uint8_t>& pixels = sprite.pixels();
  if (pixels.empty()) return false;
  // Alpha is the fourth byte of each texel, at 3, 7, 11 and so on.
  for (size_t alpha = 3; alpha < pixels.size(); alpha += 4)
    if (pixels[alpha] != 255) return false;
  return true;
}
}  // namespace

std::optional<size_t> UiDrawList::cover(const UiRect& view) const {
  // Searches from the last element back, so the topmost cover wins. The index is tested before it
  // is lowered, which ends the unsigned count at 0.
  for (size_t index = mElements.size(); index-- > 0;) {
    const UiElement& element = mElements[index];
    if (element.vertexCount != 4 || element.clip || element.texture.font) continue;
    if (!element.bounds.contains(view.min) || !element.bounds.contains(view.max())) continue;
    const auto first = mVertices.begin() + static_cast<std::ptrdiff_t>(element.firstVertex);
    if (!std::all_of(first, first + 4, [](const UiVertex& vertex) { return vertex.color.a >= 1.0f; })) continue;
    // The scan over the sprite's pixels comes last because it costs the most.
    if (!element.texture.sprite || isOpaque(*element.texture.sprite)) return index;
  }
  return std::nullopt;
}

void UiDrawList::dropBefore(size_t first) {
  // Only the element records go. The vertices stay, so firstVertex of the remaining elements still
  // points at the right ones.
  mElements.erase(mElements.begin(), mElements.begin() + static_cast<std::ptrdiff_t>(std::min(first, mElements.size())));
}
