#pragma once
#include <array>
#include <glm/glm.hpp>

// The six planes of a view-projection's clip volume (-w..w on every axis), for culling bounding spheres.
class Frustum {
 public:
  Frustum() = default;
  explicit Frustum(const glm::mat4& viewProjection);
  bool intersectsSphere(const glm::vec3& centre, float radius) const;

 private:
  std::array<glm::vec4, 6> mPlanes{};
};
