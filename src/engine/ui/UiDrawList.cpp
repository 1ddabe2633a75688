#include "engine/ui/UiDrawList.h"

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalk.h"
#include "engine/ui/Graphic.h"

void UiDrawList::build(const std::vector<Canvas*>& canvases) {
  mVertices.clear();
  mBatches.clear();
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
        firstGraphic = false;
        if (!graphic->enabled()) continue;
        mScratch.clear();
        graphic->buildMesh(nodeRect(node), tint, mScratch);
        if (!mScratch.empty()) append(graphic->texture(), state.clip, mScratch, state.toWorld);
      }
    });
  }
}

void UiDrawList::append(const UiTexture& texture, const std::optional<UiRect>& clip, const UiQuads& quads,
                        const glm::mat4& toWorld) {
  const bool sameClip = !mBatches.empty() && mBatches.back().clip.has_value() == clip.has_value() &&
                        (!clip || (mBatches.back().clip->min == clip->min && mBatches.back().clip->size == clip->size));
  if (mBatches.empty() || !(mBatches.back().texture == texture) || !sameClip)
    mBatches.push_back({texture, clip, mVertices.size(), 0});
  for (UiVertex vertex : quads) {
    vertex.position = glm::vec2(toWorld * glm::vec4(vertex.position, 0.0f, 1.0f));
    mVertices.push_back(vertex);
  }
  mBatches.back().vertexCount += quads.size();
}
