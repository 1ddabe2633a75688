#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "world/GoldPopupLayer.h"

class MeshRenderer;
class TextMesh;

// The rising label of the gold a batch of blocks earned: it faces the camera, rises and fades for 1 s. Its
// template is sized for an orthographic view kReferenceViewSize high (half height); under a wider or closer
// view it is scaled to keep its size on screen.
class BlockGoldTextScript : public ComponentOf<BlockGoldTextScript> {
 public:
  static constexpr const char* kTypeName = "BlockGoldTextScript";

  BlockGoldTextScript() = default;
  BlockGoldTextScript(const BlockGoldTextScript& other) : ComponentOf<BlockGoldTextScript>(other) {}

  // The caller has placed the label; `number` is already formatted.
  void init(const std::string& number, const glm::vec3& position);
  void update() override;

  static constexpr float kReferenceViewSize = 10.0f;

  MeshRenderer* mIcon = nullptr;
  TextMesh* mText = nullptr;
  float mTimer = 0.0f;

 private:
  std::vector<MeshRenderer*> mIconParts;  // the icon's renderer and those of its relief, all fading
  GoldPopupLayer mLayer;
};
