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

int slotOf(MeshShape shape, MaterialKind kind, bool transparent) {
  return (transparent ? kOpaqueSlots : 0) + static_cast<int>(kind) * kMeshShapeCount + static_cast<int>(shape);
}

float boundingRadius(MeshShape shape) {
  static const std::array<float, kMeshShapeCount> radii = [] {
    std::array<float, kMeshShapeCount> table{};
    for (int i = 0; i < kMeshShapeCount; ++i) table[i] = glm::length(buildMesh(static_cast<MeshShape>(i)).halfExtent);
    return table;
  }();
  return radii[static_cast<int>(shape)];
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

void DrawList::gather(const Scene& scene, const Font& font) {
  mMeshes.clear();
  mBillboards.clear();
  mText.clear();
  mBoxes.clear();
  mBoxOwners.clear();
  for (const MeshRenderer* renderer : RenderRegistry<MeshRenderer>::items()) {
    if (!inScene(*renderer, scene)) continue;
    const Material& material = renderer->material();
    Gathered g;
    g.instance.model = renderer->gameObject()->localToWorldMatrix();
    g.instance.color = glm::clamp(material.color(), 0.0f, 1.0f);
    g.instance.emission = glm::vec4(material.emission(), 0.0f);
    g.centre = glm::vec3(g.instance.model[3]);
    g.radius = boundingRadius(renderer->shape()) * largestAxis(g.instance.model);
    const bool transparent = material.isTransparent();
    g.key = slotOf(renderer->shape(), material.kind(), transparent);
    g.casts = renderer->castShadows() && !transparent;
    if (renderer->shape() == MeshShape::Cube || renderer->shape() == MeshShape::Slab) {
      HiddenFaces::Box box;
      box.model = g.instance.model;
      box.halfExtent = renderer->shape() == MeshShape::Cube ? glm::vec3(0.5f) : glm::vec3(0.5f, 0.125f, 0.5f);
      box.opaque = !transparent;
      mBoxes.push_back(box);
      mBoxOwners.push_back(mMeshes.size());
    }
    mMeshes.push_back(g);
  }
  HiddenFaces::compute(mBoxes);
  for (size_t i = 0; i < mBoxes.size(); ++i)
    mMeshes[mBoxOwners[i]].instance.emission.w = static_cast<float>(mBoxes[i].hiddenMask);
  for (const ParticleSystem* system : RenderRegistry<ParticleSystem>::items()) {
    if (!inScene(*system, scene)) continue;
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
        g.key = slotOf(MeshShape::Cube, MaterialKind::Default, false);
        g.casts = true;
        mMeshes.push_back(g);
      } else {
        const float lookIndex = look == ParticleLook::Puff ? 0.0f : look == ParticleLook::Droplet ? 1.0f : 2.0f;
        mBillboards.push_back({glm::vec4(p.position, p.size), p.color, glm::vec4(lookIndex, p.angle, 0.0f, 0.0f)});
      }
    }
  }
  for (const TextMesh* text : RenderRegistry<TextMesh>::items()) {
    if (!inScene(*text, scene)) continue;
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

void DrawList::batch(const Frustum& frustum, const glm::vec3& eye, bool castersOnly,
                     std::vector<MeshBatch>& out) const {
  for (auto& slot : mSlots) slot.clear();
  for (const Gathered& g : mMeshes) {
    if (castersOnly && !g.casts) continue;
    if (!frustum.intersectsSphere(g.centre, g.radius)) continue;
    mSlots[g.key].push_back(&g);
  }
  size_t used = 0;
  for (int key = 0; key < static_cast<int>(mSlots.size()); ++key) {
    auto& slot = mSlots[key];
    if (slot.empty()) continue;
    const bool transparent = key >= kOpaqueSlots;
    // Opaque near to far, so the depth test spares hidden pixels; blended far to near.
    if (!castersOnly)
      std::sort(slot.begin(), slot.end(), [&](const Gathered* a, const Gathered* b) {
        const glm::vec3 da = a->centre - eye, db = b->centre - eye;
        return transparent ? glm::dot(da, da) > glm::dot(db, db) : glm::dot(da, da) < glm::dot(db, db);
      });
    if (used == out.size()) out.emplace_back();
    MeshBatch& batch = out[used++];
    const int local = key % kOpaqueSlots;
    batch.shape = static_cast<MeshShape>(local % kMeshShapeCount);
    batch.kind = static_cast<MaterialKind>(local / kMeshShapeCount);
    batch.transparent = transparent;
    batch.instances.clear();
    for (const Gathered* g : slot) batch.instances.push_back(g->instance);
  }
  out.resize(used);
}

bool DrawList::bounds(glm::vec3& low, glm::vec3& high) const {
  if (mMeshes.empty()) return false;
  low = glm::vec3(1e30f);
  high = glm::vec3(-1e30f);
  for (const Gathered& g : mMeshes) {
    low = glm::min(low, g.centre - glm::vec3(g.radius));
    high = glm::max(high, g.centre + glm::vec3(g.radius));
  }
  return true;
}

void DrawList::sortBillboards(const glm::vec3& eye) {
  std::sort(mBillboards.begin(), mBillboards.end(), [&](const BillboardInstance& a, const BillboardInstance& b) {
    const glm::vec3 da = glm::vec3(a.positionSize) - eye, db = glm::vec3(b.positionSize) - eye;
    return glm::dot(da, da) > glm::dot(db, db);
  });
}
