#include "engine/BoxFaceVertices.h"

namespace {
// Each face's outward axis and the two axes across it, as unit-box directions.
struct FaceAxes {
  glm::vec3 normal, u;
};
constexpr FaceAxes kFaces[] = {{{1, 0, 0}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, 1}}, {{0, 1, 0}, {0, 0, 1}},
                               {{0, -1, 0}, {1, 0, 0}}, {{0, 0, 1}, {1, 0, 0}},  {{0, 0, -1}, {0, 1, 0}}};
}  // namespace

void appendFaceVertices(const MeshInstance& face, std::vector<FaceVertex>& out) {
  const int index = static_cast<int>(face.emission.w + 0.5f);
  const FaceAxes& axes = kFaces[index < 0 || index > 5 ? 0 : index];
  const glm::vec3 u = axes.u, v = glm::cross(axes.normal, axes.u);
  const glm::mat3 linear(face.model);
  const glm::vec3 centre = glm::vec3(face.model[3]) + linear * (axes.normal * 0.5f);
  const glm::vec3 worldU = linear * (u * 0.5f), worldV = linear * (v * 0.5f);
  // Across the face's two world edges, whatever the scale or shear: the true outward direction.
  glm::vec3 normal = glm::cross(worldU, worldV);
  const float length = glm::length(normal);
  normal = length > 0.0f ? normal / length : axes.normal;
  if (glm::dot(normal, linear * axes.normal) < 0.0f) normal = -normal;  // a mirroring scale
  const glm::vec2 half(glm::length(worldU), glm::length(worldV));
  FaceVertex corner;
  corner.normal = normal;
  corner.color = face.color;
  corner.emission = glm::vec3(face.emission);
  constexpr float kRound[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  for (const auto& [alongU, alongV] : kRound) {
    corner.position = centre + worldU * alongU + worldV * alongV;
    corner.bevel = glm::vec4(alongU * half.x, alongV * half.y, half.x, half.y);
    out.push_back(corner);
  }
}
