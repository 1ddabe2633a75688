/*
 * Builds the vertex and index lists of the built-in shapes. buildMesh() picks the number of cuts
 * from the detail, then lets a MeshBuilder append faces straight into the result. Each face
 * supplies its outward direction, and triangle() settles the winding from it, so the shape code
 * need not care in which order it lists corners. Vertices are shared only where the normal is the
 * same, which keeps hard edges sharp and round sides smooth.
 */
#include "engine/Mesh.h"

#include <array>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace {
// Indexed by the enum's value, so the order must match MeshShape.
constexpr std::array<const char*, kMeshShapeCount> kNames = {"Cube",   "Slab", "Cylinder", "Wedge",
                                                             "Sphere", "Cone", "Plane"};

class MeshBuilder {
 public:
  explicit MeshBuilder(MeshData& data) : mData(data) {}

  // Returns the new vertex's index for use in triangle(). Indices have 16 bits, so a mesh may hold
  // at most 65536 vertices; the largest here is the Plane with 17 x 17 = 289.
  std::uint16_t vertex(const glm::vec3& position, const glm::vec3& normal) {
    mData.vertices.push_back({position, normal});
    return static_cast<std::uint16_t>(mData.vertices.size() - 1);
  }
  // Adds a triangle, turning it so that its corners wind counter-clockwise about `outward`.
  void triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c, const glm::vec3& outward) {
    const auto& v = mData.vertices;
    // The cross product points to the side from which a, b, c run counter-clockwise; if that is
    // away from `outward`, swapping two corners reverses it.
    const glm::vec3 n = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
    if (glm::dot(n, outward) < 0.0f) std::swap(b, c);
    mData.indices.insert(mData.indices.end(), {a, b, c});
  }
  // A flat quad from four corners in order around its edge.
  void quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, const glm::vec3& normal) {
    // Four fresh vertices per quad, so neighbouring faces never share a normal. The split along
    // a-c needs the corners in edge order; a crossed order would make the triangles overlap.
    const auto ia = vertex(a, normal), ib = vertex(b, normal), ic = vertex(c, normal), id = vertex(d, normal);
    triangle(ia, ib, ic, normal);
    triangle(ia, ic, id, normal);
  }
  // Makes six faces of four vertices each, 24 in all, one pair of faces per axis.
  void box(const glm::vec3& half) {
    for (int axis = 0; axis < 3; ++axis) {
      for (float side : {-1.0f, 1.0f}) {
        glm::vec3 normal(0.0f);
        normal[axis] = side;
        // The two axes that span the face: for axis 1 (y) they are 2 (z) and 0 (x).
        const int u = (axis + 1) % 3, w = (axis + 2) % 3;
        auto corner = [&](float su, float sw) {
          glm::vec3 p(0.0f);
          p[axis] = side * half[axis];
          p[u] = su * half[u];
          p[w] = sw * half[w];
          return p;
        };
        // The same corner order serves both sides; on the negative one triangle() turns the
        // winding round.
        quad(corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1), normal);
      }
    }
  }
  // A flat disc as a fan around a centre vertex. It has its own rim vertices, because those of
  // side() carry sideways normals.
  void cap(float y, float radius, int segments, float normalY) {
    const glm::vec3 normal(0.0f, normalY, 0.0f);
    const auto centre = vertex({0.0f, y, 0.0f}, normal);
    std::uint16_t previous = 0;
    for (int i = 0; i <= segments; ++i) {
      // The last step wraps to angle 0, so the rim closes exactly on its first point.
      const float a = glm::two_pi<float>() * static_cast<float>(i % segments) / segments;
      const auto current = vertex({radius * std::cos(a), y, radius * std::sin(a)}, normal);
      // The first rim vertex has no predecessor yet, so the triangles start with the second.
      if (i > 0) triangle(centre, previous, current, normal);
      previous = current;
    }
  }
  // Side of a cylinder or cone from radius r0 at the bottom to r1 at the top, smooth around.
  void side(float r0, float r1, int segments) {
    // The height is 1, so the radius difference is the slope itself: 0 for the cylinder gives
    // level normals, 0.5 for the cone tilts them up at right angles to its side.
    const float slope = (r0 - r1);  // outward tilt of the side's normal per unit height
    for (int i = 0; i < segments; ++i) {
      const float a0 = glm::two_pi<float>() * i / segments, a1 = glm::two_pi<float>() * (i + 1) / segments;
      auto normalAt = [&](float a) { return glm::normalize(glm::vec3(std::cos(a), slope, std::sin(a))); };
      auto at = [&](float a, float r, float y) { return glm::vec3(r * std::cos(a), y, r * std::sin(a)); };
      const glm::vec3 n0 = normalAt(a0), n1 = normalAt(a1);
      const auto b0 = vertex(at(a0, r0, -0.5f), n0), b1 = vertex(at(a1, r0, -0.5f), n1);
      const auto t0 = vertex(at(a0, r1, 0.5f), n0), t1 = vertex(at(a1, r1, 0.5f), n1);
      // The direction midway between both edges, which stands for the whole facet.
      const glm::vec3 outward = glm::normalize(n0 + n1);
      triangle(b0, b1, t1, outward);
      // With r1 = 0 both top corners meet in the tip, and this second triangle would have no area.
      if (r1 > 0.0f) triangle(b0, t1, t0, outward);
    }
  }

 private:
  MeshData& mData;
};

// Lays out rings + 1 rows of vertices from the top pole to the bottom one, then joins neighbouring
// rows. At full detail that is 9 rows of 15 vertices.
void buildSphere(MeshBuilder& builder, int rings, int segments) {
  std::vector<std::uint16_t> grid;
  for (int r = 0; r <= rings; ++r) {
    const float polar = glm::pi<float>() * r / rings;
    for (int s = 0; s <= segments; ++s) {
      const float a = glm::two_pi<float>() * s / segments;
      const glm::vec3 n(std::sin(polar) * std::cos(a), std::cos(polar), std::sin(polar) * std::sin(a));
      grid.push_back(builder.vertex(n * 0.5f, n));
    }
  }
  // One more than the segments, because the first column is repeated at the full turn; so s + 1
  // needs no wrapping.
  const int row = segments + 1;
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      const auto a = grid[r * row + s], b = grid[r * row + s + 1];
      const auto c = grid[(r + 1) * row + s + 1], d = grid[(r + 1) * row + s];
      // The half steps give the direction through the middle of the cell, clear of the poles,
      // where a corner's own normal would point straight up or down.
      const float polar = glm::pi<float>() * (r + 0.5f) / rings, angle = glm::two_pi<float>() * (s + 0.5f) / segments;
      const glm::vec3 outward(std::sin(polar) * std::cos(angle), std::cos(polar), std::sin(polar) * std::sin(angle));
      // In the top row a and b both lie on the pole, and in the bottom row c and d do, so each of
      // those cells gets one triangle only.
      if (r > 0) builder.triangle(a, b, c, outward);
      if (r < rings - 1) builder.triangle(a, c, d, outward);
    }
}

void buildGrid(MeshBuilder& builder, int cells) {
  const glm::vec3 up(0.0f, 1.0f, 0.0f);
  std::vector<std::uint16_t> grid;
  for (int row = 0; row <= cells; ++row)
    for (int col = 0; col <= cells; ++col)
      grid.push_back(builder.vertex({static_cast<float>(col) / cells - 0.5f, 0.0f, static_cast<float>(row) / cells - 0.5f}, up));
  // Vertices per row, one more than cells: 17 for 16 cells.
  const int stride = cells + 1;
  for (int row = 0; row < cells; ++row)
    for (int col = 0; col < cells; ++col) {
      const auto a = grid[row * stride + col], b = grid[row * stride + col + 1];
      const auto c = grid[(row + 1) * stride + col + 1], d = grid[(row + 1) * stride + col];
      builder.triangle(a, b, c, up);
      builder.triangle(a, c, d, up);
    }
}

void buildWedge(MeshBuilder& builder) {
  // Ridge along x at the top centre; eaves along the bottom's front and back edges.
  const glm::vec3 ridgeL(-0.5f, 0.5f, 0.0f), ridgeR(0.5f, 0.5f, 0.0f);
  const glm::vec3 frontL(-0.5f, -0.5f, -0.5f), frontR(0.5f, -0.5f, -0.5f);
  const glm::vec3 backL(-0.5f, -0.5f, 0.5f), backR(0.5f, -0.5f, 0.5f);
  // The slope rises 1 while going 0.5 inwards, so (0, 0.5, -1) stands at right angles to it.
  builder.quad(frontL, frontR, ridgeR, ridgeL, glm::normalize(glm::vec3(0.0f, 0.5f, -1.0f)));
  builder.quad(backL, backR, ridgeR, ridgeL, glm::normalize(glm::vec3(0.0f, 0.5f, 1.0f)));
  builder.quad(frontL, frontR, backR, backL, {0.0f, -1.0f, 0.0f});
  // The two triangular gable ends; x * 2 turns -0.5 and 0.5 into the unit normals -1 and 1.
  for (float x : {-0.5f, 0.5f}) {
    const glm::vec3 normal(x * 2.0f, 0.0f, 0.0f);
    const auto a = builder.vertex({x, -0.5f, -0.5f}, normal), b = builder.vertex({x, -0.5f, 0.5f}, normal);
    const auto c = builder.vertex({x, 0.5f, 0.0f}, normal);
    builder.triangle(a, b, c, normal);
  }
}
}  // namespace

std::optional<MeshShape> meshShapeFromName(std::string_view name) {
  for (int i = 0; i < kMeshShapeCount; ++i)
    if (name == kNames[i]) return static_cast<MeshShape>(i);
  return std::nullopt;
}

const char* meshShapeName(MeshShape shape) { return kNames[static_cast<int>(shape)]; }

MeshData buildMesh(MeshShape shape, MeshDetail detail) {
  // Around the shape, and (spheres) from pole to pole.
  const int segments = detail == MeshDetail::Full ? 14 : detail == MeshDetail::Coarse ? 8 : 6;
  const int rings = detail == MeshDetail::Full ? 8 : detail == MeshDetail::Coarse ? 5 : 3;
  MeshData data;
  MeshBuilder builder(data);
  switch (shape) {
    case MeshShape::Cube:
      builder.box(glm::vec3(0.5f));
      break;
    case MeshShape::Slab:
      // Shapes that do not fill the unit cube must set halfExtent, since its default is 0.5 on
      // each axis and meshHalfExtent() reads it from here.
      data.halfExtent = {0.5f, 0.125f, 0.5f};
      builder.box(data.halfExtent);
      break;
    case MeshShape::Cylinder:
      builder.side(0.5f, 0.5f, segments);
      builder.cap(0.5f, 0.5f, segments, 1.0f);
      builder.cap(-0.5f, 0.5f, segments, -1.0f);
      break;
    case MeshShape::Cone:
      builder.side(0.5f, 0.0f, segments);
      builder.cap(-0.5f, 0.5f, segments, -1.0f);
      break;
    case MeshShape::Wedge:
      buildWedge(builder);
      break;
    case MeshShape::Sphere:
      buildSphere(builder, rings, segments);
      break;
    case MeshShape::Plane:
      // A grid rather than one quad: planes are scaled up into seas, and fog is worked out per vertex.
      data.halfExtent = {0.5f, 0.0f, 0.5f};
      buildGrid(builder, 16);
      break;
  }
  return data;
}

glm::vec3 meshHalfExtent(MeshShape shape) {
  // Filled on the first call by building each shape once; later calls only look up the table.
  // Taking the extents from buildMesh() keeps the two from drifting apart.
  static const std::array<glm::vec3, kMeshShapeCount> extents = [] {
    std::array<glm::vec3, kMeshShapeCount> table{};
    for (int i = 0; i < kMeshShapeCount; ++i) table[i] = buildMesh(static_cast<MeshShape>(i)).halfExtent;
    return table;
  }();
  return extents[static_cast<int>(shape)];
}
