#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/BoxFaceVertices.h"
#include "engine/QuadIndices.h"

namespace {
// A block turned, stretched and moved, as a station part under a scaled parent is.
glm::mat4 placedBlock() {
  glm::mat4 model = glm::translate(glm::mat4(1.0f), glm::vec3(3.0f, 1.0f, -2.0f));
  model = glm::rotate(model, glm::radians(30.0f), glm::normalize(glm::vec3(1.0f, 2.0f, 0.5f)));
  return glm::scale(model, glm::vec3(2.0f, 0.25f, 1.5f));
}

constexpr glm::vec3 kOutwards[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};

void expectNear(const glm::vec3& a, const glm::vec3& b) {
  EXPECT_NEAR(glm::distance(a, b), 0.0f, 1e-5f) << a.x << "," << a.y << "," << a.z << " vs " << b.x << "," << b.y << "," << b.z;
}

TEST(RenderBoxFaceTest, EachFaceIsItsFourCornersFacingOutwardsAndWoundLikeTheMeshes) {
  const glm::mat4 model = placedBlock();
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
  for (int face = 0; face < 6; ++face) {
    SCOPED_TRACE(face);
    MeshInstance instance;
    instance.model = model;
    instance.color = {0.1f, 0.2f, 0.3f, 0.4f};
    instance.emission = {0.5f, 0.6f, 0.7f, static_cast<float>(face)};
    std::vector<FaceVertex> corners;
    appendFaceVertices(instance, corners);
    ASSERT_EQ(corners.size(), 4u);

    const glm::vec3 outwards = kOutwards[face];
    const glm::vec3 expectedNormal = glm::normalize(normalMatrix * outwards);
    for (const FaceVertex& corner : corners) {
      // On the face: back in the unit box, the corner sits at half a unit along the face's axis and at
      // a corner across it.
      const glm::vec3 local = glm::vec3(glm::inverse(model) * glm::vec4(corner.position, 1.0f));
      for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(std::abs(local[axis]), 0.5f, 1e-5f);
      EXPECT_NEAR(glm::dot(local, outwards), 0.5f, 1e-5f);
      expectNear(corner.normal, expectedNormal);
      EXPECT_EQ(corner.color, instance.color);
      EXPECT_EQ(corner.emission, glm::vec3(0.5f, 0.6f, 0.7f));
      EXPECT_FLOAT_EQ(std::abs(corner.bevel.x), corner.bevel.z);
      EXPECT_FLOAT_EQ(std::abs(corner.bevel.y), corner.bevel.w);
    }
    // Four distinct corners, two triangles turning counter-clockwise seen from outside.
    for (int a = 0; a < 4; ++a)
      for (int b = a + 1; b < 4; ++b) EXPECT_GT(glm::distance(corners[a].position, corners[b].position), 0.1f);
    const std::vector<std::uint32_t> indices = quadIndices(1);
    ASSERT_EQ(indices.size(), 6u);
    for (size_t t = 0; t < 6; t += 3) {
      const glm::vec3 p0 = corners[indices[t]].position, p1 = corners[indices[t + 1]].position,
                      p2 = corners[indices[t + 2]].position;
      EXPECT_GT(glm::dot(glm::cross(p1 - p0, p2 - p0), expectedNormal), 0.0f) << "triangle " << t / 3;
    }
    // The bevel's half sizes are the face's half edges in the world.
    const glm::vec3 edgeU = corners[1].position - corners[0].position, edgeV = corners[3].position - corners[0].position;
    EXPECT_NEAR(corners[0].bevel.z, glm::length(edgeU) * 0.5f, 1e-5f);
    EXPECT_NEAR(corners[0].bevel.w, glm::length(edgeV) * 0.5f, 1e-5f);
  }
}

TEST(RenderBoxFaceTest, IndicesOfLaterFacesPointAtTheirOwnCorners) {
  const std::vector<std::uint32_t> indices = quadIndices(3);
  ASSERT_EQ(indices.size(), 18u);
  EXPECT_EQ(std::vector<std::uint32_t>(indices.begin() + 12, indices.end()),
            (std::vector<std::uint32_t>{8, 9, 10, 8, 10, 11}));
}
}  // namespace
