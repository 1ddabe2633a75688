#include "engine/DrawList.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/Font.h"
#include "engine/GameObject.h"
#include "engine/HiddenFaces.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"
#include "engine/TextMesh.h"

namespace {
constexpr int kOpaqueSlots = kMeshShapeCount * kMaterialKindCount;
constexpr float kSmallestCaster = 0.12f;  // bounding radius, world units
// Round meshes whose bounding radius covers fewer pixels (or depth-map texels) than these are drawn
// coarse, then tiny: the soft shading hides their facets, and the rasteriser pays for every triangle.
constexpr float kFullDetailPixels = 64.0f, kCoarseDetailPixels = 16.0f;
// Things up to this bounding radius are left out when the near plane cuts them; larger ones (the sea,
// the earth under the ground) are clipped as they are.
constexpr float kLargestSkippedCut = 3.0f;

MeshDetail detailFor(MeshShape shape, float pixels, bool castersOnly) {
  if (shape != MeshShape::Sphere && shape != MeshShape::Cylinder && shape != MeshShape::Cone) return MeshDetail::Full;
  if (pixels < kCoarseDetailPixels) return MeshDetail::Tiny;
  return castersOnly || pixels < kFullDetailPixels ? MeshDetail::Coarse : MeshDetail::Full;
}

// Batches gather by material key (pass, kind, shape) and detail.
int slotOf(int key, MeshDetail detail) { return key * kMeshDetailCount + static_cast<int>(detail); }

int keyOf(MeshShape shape, MaterialKind kind, bool transparent) {
  return (transparent ? kOpaqueSlots : 0) + static_cast<int>(kind) * kMeshShapeCount + static_cast<int>(shape);
}

// Half the height of a shape's box once placed by `model`.
float halfHeight(const glm::mat4& model, const glm::vec3& halfExtent) {
  return std::abs(model[0][1]) * halfExtent.x + std::abs(model[1][1]) * halfExtent.y + std::abs(model[2][1]) * halfExtent.z;
}

float largestAxis(const glm::mat4& m) {
  return std::sqrt(std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])), glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                             glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))}));
}

bool inScene(const Component& component, const Scene& scene) {
  const GameObject* object = component.gameObject();
  return object && object->scene() == &scene && component.isActiveAndEnabled();
}
}  // namespace

void DrawList::gather(const Scene& scene, Font& font, bool overlay, const glm::vec4& nearPlane) {
  const glm::vec3 normal(nearPlane);
  const bool clips = glm::dot(normal, normal) > 0.0f;
  // The nearest signed distance of a box (the unit box placed by `model`) from the near plane.
  auto nearest = [&](const glm::mat4& model) {
    const float reach = 0.5f * (std::abs(glm::dot(normal, glm::vec3(model[0]))) + std::abs(glm::dot(normal, glm::vec3(model[1]))) +
                                std::abs(glm::dot(normal, glm::vec3(model[2]))));
    return glm::dot(normal, glm::vec3(model[3])) + nearPlane.w - reach;
  };
  mMeshes.clear();
  mBillboards.clear();
  mText.clear();
  mBoxes.clear();
  mBoxOwners.clear();
  mLowY = mHighY = 0.0f;
  for (const MeshRenderer* renderer : RenderRegistry<MeshRenderer>::items()) {
    if (renderer->overlay() != overlay || !inScene(*renderer, scene)) continue;
    const Material& material = renderer->material();
    Gathered g;
    g.instance.model = renderer->gameObject()->localToWorldMatrix();
    MeshRenderer::Stillness& still = renderer->stillness();
    if (still.model == g.instance.model) {
      still.passes = std::min(still.passes + 1, kSettledPasses);
    } else {
      still.model = g.instance.model;
      still.passes = 0;
    }
    g.settled = still.passes >= kSettledPasses;
    g.instance.color = glm::clamp(material.color(), 0.0f, 1.0f);
    g.instance.emission = glm::vec4(material.emission(), 0.0f);
    g.centre = glm::vec3(g.instance.model[3]);
    const glm::vec3 halfExtent = meshHalfExtent(renderer->shape());
    g.radius = glm::length(halfExtent) * largestAxis(g.instance.model);
    const float reach = halfHeight(g.instance.model, halfExtent);
    mLowY = mMeshes.empty() ? g.centre.y - reach : std::min(mLowY, g.centre.y - reach);
    mHighY = mMeshes.empty() ? g.centre.y + reach : std::max(mHighY, g.centre.y + reach);
    const bool transparent = material.isTransparent();
    g.key = keyOf(renderer->shape(), material.kind(), transparent);
    // Small details (knobs, dots, hands) cast shadows no one could make out.
    g.casts = renderer->castShadows() && !transparent && g.radius >= kSmallestCaster;
    if (clips) g.cut = glm::dot(normal, g.centre) + nearPlane.w < g.radius;
    if (renderer->shape() == MeshShape::Cube || renderer->shape() == MeshShape::Slab) {
      // Slabs are boxes too: the model takes their height, and one set of unit faces draws both.
      g.box = true;
      g.instance.model = glm::scale(g.instance.model, halfExtent * 2.0f);
      g.key = keyOf(MeshShape::Cube, material.kind(), transparent);
      if (clips) g.cut = nearest(g.instance.model) < 0.0f;
      HiddenFaces::Box box;
      box.model = g.instance.model;
      box.opaque = !transparent;
      box.cut = g.cut;
      mBoxes.push_back(box);
      mBoxOwners.push_back(mMeshes.size());
    }
    mMeshes.push_back(g);
  }
  mHiddenFaces.compute(mBoxes);
  for (size_t i = 0; i < mBoxes.size(); ++i) mMeshes[mBoxOwners[i]].hidden = mBoxes[i].hiddenMask;
  for (const ParticleSystem* system : RenderRegistry<ParticleSystem>::items()) {
    if (overlay || !inScene(*system, scene)) continue;
    const ParticleLook look = system->look();
    for (const Particle& p : system->particles()) {
      if (look == ParticleLook::Cube) {
        Gathered g;
        g.instance.model = glm::scale(glm::rotate(glm::translate(glm::mat4(1.0f), p.position), glm::radians(p.angle),
                                                  p.spinAxis),
                                      glm::vec3(p.size));
        g.instance.color = p.color;
        g.centre = p.position;
        g.radius = p.size;
        g.key = keyOf(MeshShape::Cube, MaterialKind::Default, false);
        g.casts = true;
        g.box = true;
        mMeshes.push_back(g);
      } else {
        const float lookIndex = look == ParticleLook::Puff ? 0.0f : look == ParticleLook::Droplet ? 1.0f : 2.0f;
        mBillboards.push_back({glm::vec4(p.position, p.size), p.color, glm::vec4(lookIndex, p.angle, 0.0f, 0.0f)});
      }
    }
  }
  for (const TextMesh* text : RenderRegistry<TextMesh>::items()) {
    if (text->overlay() != overlay || !inScene(*text, scene)) continue;
    const glm::mat4 model = text->gameObject()->localToWorldMatrix();
    const glm::vec4 color = glm::clamp(text->color(), 0.0f, 1.0f), outline = glm::clamp(text->outlineColor(), 0.0f, 1.0f);
    for (const TextMesh::GlyphQuad& q : text->layout(font)) {
      auto corner = [&](float x, float y, float u, float v) {
        mText.push_back({glm::vec3(model * glm::vec4(x, y, 0.0f, 1.0f)), {u, v}, color, outline});
      };
      // Atlas rows run top to bottom, the quad's y upwards.
      corner(q.min.x, q.min.y, q.uvMin.x, q.uvMax.y);
      corner(q.max.x, q.min.y, q.uvMax.x, q.uvMax.y);
      corner(q.max.x, q.max.y, q.uvMax.x, q.uvMin.y);
      corner(q.min.x, q.min.y, q.uvMin.x, q.uvMax.y);
      corner(q.max.x, q.max.y, q.uvMax.x, q.uvMin.y);
      corner(q.min.x, q.max.y, q.uvMin.x, q.uvMin.y);
    }
  }
}

bool DrawList::facesViewer(const Gathered& g, int face, const Viewpoint& from) const {
  if (g.hidden & (1u << face)) return false;
  const int axis = face / 2;
  const glm::vec3 out = glm::vec3(g.instance.model[axis]) * (face % 2 ? -0.5f : 0.5f);
  const glm::vec3 towards = from.directional ? from.towardsViewer : from.eye - (g.centre + out);
  return glm::dot(out, towards) > 0.0f;
}

void DrawList::batch(const Frustum& frustum, const Viewpoint& from, bool castersOnly, std::vector<MeshBatch>& out,
                     Casters which) const {
  const glm::vec3& eye = from.eye;
  for (auto& slot : mSlots) slot.clear();
  for (const Gathered& g : mMeshes) {
    if (castersOnly && (!g.casts || (which == Casters::Settled && !g.settled) || (which == Casters::Moving && g.settled)))
      continue;
    if (from.skipsCut && g.cut && g.radius <= kLargestSkippedCut) continue;
    if (!frustum.intersectsSphere(g.centre, g.radius)) continue;
    // Sorted by the far side: a sea under the world comes after the world. Looking along one direction,
    // the depth is along it, not the distance from the eye.
    const float reach = from.directional ? glm::dot(eye - g.centre, from.towardsViewer) : glm::distance(g.centre, eye);
    const float depth = castersOnly ? 0.0f : reach + (g.key < kOpaqueSlots ? g.radius : 0.0f);
    if (!g.box) {
      const auto shape = static_cast<MeshShape>(g.key % kMeshShapeCount);
      const float pixels = from.directional ? g.radius * from.pixelsPerUnit
                                            : g.radius * from.pixelsPerUnit / std::max(glm::distance(g.centre, eye), 1e-3f);
      mSlots[slotOf(g.key, detailFor(shape, pixels, castersOnly))].push_back({&g, -1, depth});
      continue;
    }
    auto& faces = mSlots[slotOf(g.key, MeshDetail::Full)];
    for (int face = 0; face < 6; ++face)
      if (facesViewer(g, face, from)) faces.push_back({&g, face, depth});
  }
  // Rounded things and details before the boxes they stand on, planes (seas) last: the depth test then
  // spares the ground under them.
  constexpr MeshShape kDrawOrder[] = {MeshShape::Sphere, MeshShape::Cylinder, MeshShape::Cone, MeshShape::Wedge,
                                      MeshShape::Cube,   MeshShape::Slab,     MeshShape::Plane};
  size_t used = 0;
  for (int order = 0; order < static_cast<int>(mSlots.size()); ++order) {
    // Opaque before transparent, in the shape order above, each shape from full to tiny.
    const int place = order / kMeshDetailCount, pass = place / kOpaqueSlots, local = place % kOpaqueSlots;
    const auto detail = static_cast<MeshDetail>(order % kMeshDetailCount);
    const int key = pass * kOpaqueSlots + (local % kMaterialKindCount) * kMeshShapeCount +
                    static_cast<int>(kDrawOrder[local / kMaterialKindCount]);
    auto& slot = mSlots[slotOf(key, detail)];
    if (slot.empty()) continue;
    const bool transparent = key >= kOpaqueSlots;
    // Opaque near to far, so the depth test spares hidden pixels; blended far to near.
    if (!castersOnly)
      std::stable_sort(slot.begin(), slot.end(), [&](const Drawn& a, const Drawn& b) {
        return transparent ? a.depth > b.depth : a.depth < b.depth;
      });
    if (used == out.size()) out.emplace_back();
    MeshBatch& batch = out[used++];
    batch.shape = static_cast<MeshShape>(key % kMeshShapeCount);
    batch.detail = detail;
    batch.kind = static_cast<MaterialKind>(key % kOpaqueSlots / kMeshShapeCount);
    batch.transparent = transparent;
    batch.boxFaces = batch.shape == MeshShape::Cube;
    batch.instances.clear();
    for (const Drawn& d : slot) {
      batch.instances.push_back(d.item->instance);
      if (d.face >= 0) batch.instances.back().emission.w = static_cast<float>(d.face);
    }
  }
  out.resize(used);
}

void DrawList::sortBillboards(const glm::vec3& eye) {
  std::sort(mBillboards.begin(), mBillboards.end(), [&](const BillboardInstance& a, const BillboardInstance& b) {
    const glm::vec3 da = glm::vec3(a.positionSize) - eye, db = glm::vec3(b.positionSize) - eye;
    return glm::dot(da, da) > glm::dot(db, db);
  });
}
