#pragma once

#include <glm/glm.hpp>
#include <vector>

class GameObject;

// The track and trackside blocks in laying order: cell by cell in the serpentine order of the footprint,
// a holder with "Base" and "Track" giving its base first.
class OtherBuildQueue {
 public:
  // Hides every block it hands out later.
  void init(const GameObject* tracksTransform, const GameObject* otherTransform);

  // World position of the next block, or the zero vector when none is left.
  glm::vec3 nextPosition() const;
  GameObject* next();
  int count() const { return static_cast<int>(mTransformList.size()); }

 private:
  int mIndex = 0;
  std::vector<GameObject*> mTransformList;
};
