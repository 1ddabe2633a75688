#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

// Box faces that can never be seen because another opaque box covers them: the sides between ground
// cells, the tops under turf, the faces between stacked blocks. The software rasteriser pays for every
// covered pixel it rejects, so hiding these faces saves most of the cost of a block world.
namespace HiddenFaces {
struct Box {
  glm::mat4 model{1.0f};       // a unit box shape scaled and placed by this
  glm::vec3 halfExtent{0.5f};  // of the shape before the model matrix
  bool opaque = true;
  // Out: bit i set hides the shape's face with object-space normal i: +x, -x, +y, -y, +z, -z.
  std::uint32_t hiddenMask = 0;
};

// Fills every box's hiddenMask. Only boxes whose axes stay axis-aligned in the world take part; a face
// is hidden when one opaque box spans its plane and covers its whole rectangle.
void compute(std::vector<Box>& boxes);

// The object-space face index (0..5, as above) of a unit axis normal.
int faceIndex(const glm::vec3& objectNormal);
}  // namespace HiddenFaces
