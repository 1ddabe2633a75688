#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <string_view>
#include <vector>

// The built-in unit shapes, centred on the origin: Cube 1x1x1, Slab 1x0.25x1, Cylinder and Cone of radius 0.5
// and height 1 along y, Wedge a roof prism 1x1x1 with its ridge along x, Sphere of radius 0.5, Plane 1x1 in xz.
enum class MeshShape { Cube, Slab, Cylinder, Wedge, Sphere, Cone, Plane };
constexpr int kMeshShapeCount = 7;

std::optional<MeshShape> meshShapeFromName(std::string_view name);
const char* meshShapeName(MeshShape shape);

struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
};

// Triangles with outward normals; the corners of each triangle turn counter-clockwise seen from outside
// in a right-handed frame (clockwise on screen in the engine's left-handed view).
struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint16_t> indices;
  // Half size of the shape's bounding box.
  glm::vec3 halfExtent{0.5f};
};

// How finely round shapes (spheres, cylinders, cones) are cut: full for what covers many pixels, coarse and
// tiny for what covers fewer (and for the sun's depth map, where soft shadow edges hide the facets). The
// other shapes are the same at every detail.
enum class MeshDetail { Full, Coarse, Tiny };
constexpr int kMeshDetailCount = 3;
MeshData buildMesh(MeshShape shape, MeshDetail detail = MeshDetail::Full);
// buildMesh(shape).halfExtent, without building.
glm::vec3 meshHalfExtent(MeshShape shape);
