/*
 * Takes six inward-facing planes from a view-projection matrix and rejects spheres lying wholly
 * behind one of them.
 */
#include "engine/Frustum.h"

Frustum::Frustum(const glm::mat4& m) {
  const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
  const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
  const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
  const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
  mPlanes = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
  // Unit normals make the plane equation a distance, comparable with a radius.
  for (auto& plane : mPlanes) plane /= glm::length(glm::vec3(plane));
}

// Conservative: a sphere just outside a corner may still pass.
bool Frustum::intersectsSphere(const glm::vec3& centre, float radius) const {
  for (const auto& plane : mPlanes)
    if (glm::dot(glm::vec3(plane), centre) + plane.w < -radius) return false;
  return true;
}
