#pragma once
#include <glm/glm.hpp>
#include <string>

#include "engine/Component.h"

class MeshRenderer;
class TextMesh;

// The rising label of the gold a batch of blocks earned: it faces the camera, rises and fades for 1 s.
class BlockGoldTextScript : public ComponentOf<BlockGoldTextScript> {
 public:
  static constexpr const char* kTypeName = "BlockGoldTextScript";

  BlockGoldTextScript() = default;
  BlockGoldTextScript(const BlockGoldTextScript& other) : ComponentOf<BlockGoldTextScript>(other) {}

  // The caller has placed the label; `number` is already formatted.
  void init(const std::string& number, const glm::vec3& position);
  void update() override;

  MeshRenderer* mIcon = nullptr;
  TextMesh* mText = nullptr;
  float mTimer = 0.0f;
};
