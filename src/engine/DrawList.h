#pragma once
#include <array>
#include <glm/glm.hpp>
#include <vector>

#include "engine/Frustum.h"
#include "engine/HiddenFaces.h"
#include "engine/Material.h"
#include "engine/Mesh.h"

class Scene;
class Font;

// Per-instance data of an instanced mesh draw (matches the renderer's vertex layout).
struct MeshInstance {
  glm::mat4 model{1.0f};
  glm::vec4 color{1.0f};
  glm::vec4 emission{0.0f};  // rgb; w: the face of a box-face instance (0..5: +x, -x, +y, -y, +z, -z)
};

// A camera-facing particle quad.
struct BillboardInstance {
  glm::vec4 positionSize{0.0f};  // xyz, edge length
  glm::vec4 color{1.0f};
  glm::vec4 params{0.0f};  // look (0 puff, 1 droplet, 2 star), angle in degrees
};

struct TextVertex {
  glm::vec3 position{0.0f};
  glm::vec2 uv{0.0f};
  glm::vec4 color{1.0f};
  glm::vec4 outline{0.0f};
};

// All instances of one mesh shape and material kind, drawn with one call. Boxes (cubes and slabs) are
// drawn face by face: each instance is one face of a unit box worth drawing, so covered faces and faces
// turned away cost nothing at all.
struct MeshBatch {
  MeshShape shape = MeshShape::Cube;
  MeshDetail detail = MeshDetail::Full;
  MaterialKind kind = MaterialKind::Default;
  bool transparent = false;
  bool boxFaces = false;
  std::vector<MeshInstance> instances;
};

// Where a pass looks from: a point (a perspective camera) or a direction (the sun, an orthographic camera).
struct Viewpoint {
  glm::vec3 eye{0.0f};             // sorting reference; for a point, also what faces must turn to
  glm::vec3 towardsViewer{0.0f};   // for a direction: the unit vector back towards the viewer
  bool directional = false;
  // Screen pixels (or depth-map texels) per world unit (for a point: at one unit from the eye), which
  // picks each round mesh's detail.
  float pixelsPerUnit = 0.0f;
  // Leaves out the small meshes that the gathered near plane cuts: a thing is seen whole or not at all,
  // never sliced open.
  bool skipsCut = false;
};

// Which shadow casters a batch takes: all, those that have stood still for a while (drawn into a depth map
// kept from frame to frame), or the others.
enum class Casters { All, Settled, Moving };

// What one frame draws, read from the scene's enabled renderers, particle systems and text meshes.
class DrawList {
 public:
  // Reads the scene (world matrices, materials, particles, text quads): the renderers and texts marked
  // overlay when `overlay`, else the others and the particles. `nearPlane` (xyz a unit normal along the
  // view, w the offset: points p with dot(xyz, p) + w < 0 are clipped) is the view camera's near plane: a
  // mesh it cuts is marked, and a box it cuts hides nothing behind it. Zero: nothing is cut.
  void gather(const Scene& scene, Font& font, bool overlay = false, const glm::vec4& nearPlane = glm::vec4(0.0f));

  // The gathered meshes whose bounds touch the frustum, batched: opaque batches first (instances near to
  // far from the eye), then the transparent ones (far to near). Casters only: opaque shadow casters.
  // Of boxes only the uncovered faces turned towards the viewpoint are drawn. Round meshes are drawn
  // coarser the fewer pixels they cover; casters never in full detail. `which` picks among the casters.
  void batch(const Frustum& frustum, const Viewpoint& from, bool castersOnly, std::vector<MeshBatch>& out,
             Casters which = Casters::All) const;

  // Gathers in a row a renderer must be found in the same place to count as settled.
  static constexpr int kSettledPasses = 30;

  const std::vector<BillboardInstance>& billboards() const { return mBillboards; }
  const std::vector<TextVertex>& textVertices() const { return mText; }
  size_t meshCount() const { return mMeshes.size(); }
  // Lowest and highest world y of the gathered meshes (0, 0 when there is none).
  float lowestY() const { return mLowY; }
  float highestY() const { return mHighY; }

  // Billboards sorted far to near from `eye`, as blending needs.
  void sortBillboards(const glm::vec3& eye);

 private:
  struct Gathered {
    MeshInstance instance;  // boxes: the model of the unit box they fill
    glm::vec3 centre;
    float radius;
    int key;
    bool casts;
    bool settled = false;  // found in the same place for kSettledPasses gathers
    bool box = false;
    bool cut = false;          // the near plane passes through it, or it lies before that plane
    std::uint32_t hidden = 0;  // box faces another box covers
  };
  struct Drawn {
    const Gathered* item;
    int face;     // -1 for a whole mesh
    float depth;  // sort key
  };
  bool facesViewer(const Gathered& g, int face, const Viewpoint& from) const;
  std::vector<Gathered> mMeshes;
  std::vector<BillboardInstance> mBillboards;
  std::vector<TextVertex> mText;
  std::vector<HiddenFaces::Box> mBoxes;
  HiddenFaces::Finder mHiddenFaces;
  std::vector<size_t> mBoxOwners;  // index in mMeshes of each box
  float mLowY = 0.0f, mHighY = 0.0f;
  mutable std::array<std::vector<Drawn>, kMeshShapeCount * kMaterialKindCount * 2 * kMeshDetailCount> mSlots;
};
