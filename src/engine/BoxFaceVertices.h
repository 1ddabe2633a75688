#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/DrawList.h"

// One corner of a box face, already in the world: the software rasteriser runs a draw call per instance,
// so faces of four corners each are sent as one plain stream rather than as instances.
struct FaceVertex {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f};  // unit, outwards
  glm::vec4 color{1.0f};
  glm::vec3 emission{0.0f};
  glm::vec4 bevel{0.0f};  // position across the face and its half size along the face's two axes, world units
};

// The four corners of the face `face.emission.w` (0..5: +x, -x, +y, -y, +z, -z) of the unit box placed by
// `face.model`, going round the face as `quadIndices` takes them: its two triangles turn counter-clockwise
// seen from outside in a right-handed frame, as every built-in mesh does.
void appendFaceVertices(const MeshInstance& face, std::vector<FaceVertex>& out);
