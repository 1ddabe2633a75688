#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>
#include <set>
#include <tuple>

#include "engine/DrawList.h"
#include "engine/Font.h"
#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/Scene.h"

namespace {
// A camera at the origin looking along +z, as the engine's left-handed view has it.
glm::mat4 lookAlongZ() {
  return glm::perspectiveLH_NO(glm::radians(60.0f), 1.0f, 0.1f, 100.0f) *
         glm::lookAtLH(glm::vec3(0.0f), glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
}

class RenderBatchTest : public ::testing::Test {
 protected:
  GameObject* add(const char* mesh, MaterialKind kind, const glm::vec3& position, glm::vec4 color = glm::vec4(1.0f)) {
    GameObject* object = mScene.createObject("Block");
    object->setPosition(position);
    auto* renderer = object->addComponent<MeshRenderer>();
    renderer->setShape(*meshShapeFromName(mesh));
    renderer->material().setKind(kind);
    renderer->material().setColor(color);
    return object;
  }
  std::vector<MeshBatch> batches(bool castersOnly = false, const Viewpoint& from = Viewpoint{},
                                 const glm::vec4& nearPlane = glm::vec4(0.0f)) {
    mList.gather(mScene, mFont, false, nearPlane);
    std::vector<MeshBatch> out;
    mList.batch(Frustum(lookAlongZ()), from, castersOnly, out);
    return out;
  }
  // Distinct blocks (by position) among a batch's instances: boxes come as one instance per drawn face.
  static size_t blocksIn(const MeshBatch& batch) {
    std::set<std::tuple<float, float, float>> places;
    for (const MeshInstance& i : batch.instances) places.emplace(i.model[3].x, i.model[3].y, i.model[3].z);
    return places.size();
  }
  size_t blocksSeenFrom(const Viewpoint& from) {
    size_t count = 0;
    for (const MeshBatch& b : batches(false, from)) count += blocksIn(b);
    return count;
  }
  size_t blocksSeenFrom(const glm::vec3& towardsViewer) { return blocksSeenFrom(Viewpoint{{}, towardsViewer, true}); }
  size_t facesSeenFrom(const Viewpoint& from) {
    size_t count = 0;
    for (const MeshBatch& b : batches(false, from)) count += b.instances.size();
    return count;
  }

  Scene mScene;
  Font mFont;  // no glyphs: text is not part of these cases
  DrawList mList;
};

TEST_F(RenderBatchTest, WhatTheNearPlaneCutsIsLeftOutAndUncoversWhatIsBehindIt) {
  // A row of ground blocks along the view (+z) and one large plane; the near plane lies at z = 10.4.
  for (int z = 10; z <= 12; ++z) add("Cube", MaterialKind::Default, {0, 0, static_cast<float>(z)});
  add("Plane", MaterialKind::Water, {0, -1, 11})->setLocalScale({40, 1, 40});
  const glm::vec4 nearPlane(0, 0, 1, -10.4f);
  const Viewpoint view{{0, 0, 0}, {0, 0, -1}, true, 50.0f, true};
  std::vector<glm::vec3> faces;  // centres of the drawn box faces
  size_t planes = 0;
  for (const MeshBatch& b : batches(false, view, nearPlane)) {
    if (b.shape == MeshShape::Plane) planes += b.instances.size();
    for (const MeshInstance& i : b.instances)
      if (b.boxFaces) faces.push_back(glm::vec3(i.model[3]) + glm::vec3(0, 0, i.emission.w == 5 ? -0.5f : 0.5f));
  }
  // The cut block is gone whole; the next one's face towards the viewer shows; the plane is too large to skip.
  ASSERT_EQ(faces.size(), 1u);
  EXPECT_EQ(faces[0], glm::vec3(0, 0, 10.5f));
  EXPECT_EQ(planes, 1u);
  // Without a near plane the first block's face is the one drawn, and it hides the one behind it.
  faces.clear();
  for (const MeshBatch& b : batches(false, view))
    for (const MeshInstance& i : b.instances)
      if (b.boxFaces) faces.push_back(glm::vec3(i.model[3]) + glm::vec3(0, 0, i.emission.w == 5 ? -0.5f : 0.5f));
  ASSERT_EQ(faces.size(), 1u);
  EXPECT_EQ(faces[0], glm::vec3(0, 0, 9.5f));
}

TEST_F(RenderBatchTest, BlocksOfTwoMaterialsMakeTwoBatches) {
  for (int i = 0; i < 30; ++i) {
    add("Cube", MaterialKind::Default, {i % 6 * 2.0f - 5.0f, 0.0f, 10.0f + i / 6 * 2.0f});
    add("Cube", MaterialKind::Metal, {i % 6 * 2.0f - 5.0f, 3.0f, 10.0f + i / 6 * 2.0f});
  }
  const auto out = batches();
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].kind, MaterialKind::Default);
  EXPECT_EQ(out[1].kind, MaterialKind::Metal);
  EXPECT_TRUE(out[0].boxFaces);
  EXPECT_EQ(blocksIn(out[0]), 30u);
  EXPECT_EQ(blocksIn(out[1]), 30u);
}

TEST_F(RenderBatchTest, ShapesSplitBatchesAndOnlyWhatTheCameraSeesIsDrawn) {
  add("Cube", MaterialKind::Default, {0, 0, 10});
  add("Sphere", MaterialKind::Default, {1, 0, 10});
  add("Cube", MaterialKind::Default, {0, 0, -10});    // behind the camera
  add("Cube", MaterialKind::Default, {200, 0, 10});   // far off to the side
  add("Cube", MaterialKind::Default, {0, 0, 150});    // beyond the far plane
  GameObject* hidden = add("Cube", MaterialKind::Default, {0, 1, 10});
  hidden->setActive(false);
  GameObject* disabled = add("Cube", MaterialKind::Default, {0, 2, 10});
  disabled->getComponent<MeshRenderer>()->setEnabled(false);
  Scene other;  // another scene's renderers are not this scene's
  other.createObject("Elsewhere")->addComponent<MeshRenderer>();

  const auto out = batches();
  ASSERT_EQ(out.size(), 2u);
  // Rounded shapes first, boxes after: the ground under things is drawn last.
  EXPECT_EQ(out[0].shape, MeshShape::Sphere);
  EXPECT_EQ(out[1].shape, MeshShape::Cube);
  EXPECT_EQ(blocksIn(out[1]), 1u);
}

TEST_F(RenderBatchTest, RoundMeshesCoveringFewerPixelsAreDrawnCoarser) {
  // 500 pixels per unit at one unit away: a unit sphere's bounding radius (0.87) covers 87 pixels at 5
  // units, 22 at 20 and 11 at 40.
  const Viewpoint camera{{}, {}, false, 500.0f};
  add("Sphere", MaterialKind::Default, {0, 0, 5});
  add("Sphere", MaterialKind::Default, {0, 0, 20});
  add("Sphere", MaterialKind::Default, {0, 0, 40});
  add("Cylinder", MaterialKind::Default, {2, 0, 20});
  add("Plane", MaterialKind::Water, {0, -1, 40});  // flat shapes have one detail
  add("Cube", MaterialKind::Default, {0, 0, 30});

  const auto out = batches(false, camera);
  const std::vector<std::tuple<MeshShape, MeshDetail, float>> expected = {
      {MeshShape::Sphere, MeshDetail::Full, 5.0f},    {MeshShape::Sphere, MeshDetail::Coarse, 20.0f},
      {MeshShape::Sphere, MeshDetail::Tiny, 40.0f},   {MeshShape::Cylinder, MeshDetail::Coarse, 20.0f},
      {MeshShape::Cube, MeshDetail::Full, 30.0f},     {MeshShape::Plane, MeshDetail::Full, 40.0f}};
  ASSERT_EQ(out.size(), expected.size());
  for (size_t i = 0; i < out.size(); ++i)
    EXPECT_EQ(std::make_tuple(out[i].shape, out[i].detail, out[i].instances[0].model[3].z), expected[i]) << i;

  // An orthographic view: the same pixels everywhere; closer in, everything round is full.
  const auto zoomedIn = batches(false, Viewpoint{{}, {0, 0, -1}, true, 100.0f});
  for (const MeshBatch& batch : zoomedIn) EXPECT_EQ(batch.detail, MeshDetail::Full) << meshShapeName(batch.shape);
  // The sun's depth map never takes the full meshes.
  const auto casters = batches(true, camera);
  ASSERT_EQ(casters.size(), 5u);  // and the cube and the plane
  EXPECT_EQ(std::make_tuple(casters[0].shape, casters[0].detail, casters[0].instances.size()),
            std::make_tuple(MeshShape::Sphere, MeshDetail::Coarse, size_t{2}));
  EXPECT_EQ(std::make_tuple(casters[1].shape, casters[1].detail), std::make_tuple(MeshShape::Sphere, MeshDetail::Tiny));
  EXPECT_EQ(std::make_tuple(casters[2].shape, casters[2].detail), std::make_tuple(MeshShape::Cylinder, MeshDetail::Coarse));
}

TEST_F(RenderBatchTest, TransparentBlocksComeLastFarToNearAndCastNoShadow) {
  add("Cube", MaterialKind::Glass, {0, 0, 5}, {1, 1, 1, 0.5f});
  add("Cube", MaterialKind::Glass, {0, 0, 20}, {1, 1, 1, 0.5f});
  add("Cube", MaterialKind::Default, {0, 0, 30}, {0.2f, 0.4f, 0.6f, 0.5f});  // faded: blended too
  add("Cube", MaterialKind::Default, {0, 0, 12});
  add("Cube", MaterialKind::Default, {0, 0, 8});
  const auto out = batches();
  ASSERT_EQ(out.size(), 3u);
  EXPECT_FALSE(out[0].transparent);
  // Opaque near to far, so the depth test rejects what lies behind.
  EXPECT_FLOAT_EQ(out[0].instances[0].model[3].z, 8.0f);
  EXPECT_TRUE(out[1].transparent);
  EXPECT_TRUE(out[2].transparent);
  EXPECT_EQ(out[2].kind, MaterialKind::Glass);
  EXPECT_FLOAT_EQ(out[2].instances[0].model[3].z, 20.0f);
  EXPECT_FLOAT_EQ(out[2].instances[1].model[3].z, 5.0f);

  const auto casters = batches(true);
  ASSERT_EQ(casters.size(), 1u);
  EXPECT_EQ(blocksIn(casters[0]), 2u);
}

TEST_F(RenderBatchTest, LookingAlongOneDirectionOpaqueBlocksSortByDepthAlongIt) {
  add("Cube", MaterialKind::Default, {0, 0, 10});
  add("Cube", MaterialKind::Default, {4.5f, 0, 9.5f});  // further from the eye point, nearer along the view
  const auto perspective = batches(false, Viewpoint{{}, {}, false});
  ASSERT_EQ(perspective.size(), 1u);
  EXPECT_FLOAT_EQ(perspective[0].instances.front().model[3].z, 10.0f);
  const auto orthographic = batches(false, Viewpoint{{}, {0, 0, -1}, true});
  ASSERT_EQ(orthographic.size(), 1u);
  EXPECT_FLOAT_EQ(orthographic[0].instances.front().model[3].z, 9.5f);
}

TEST_F(RenderBatchTest, BlocksWithNoUncoveredFaceTowardsTheViewerAreLeftOut) {
  // Two layers of 3 x 3 blocks.
  for (int y = 0; y < 2; ++y)
    for (int x = -1; x <= 1; ++x)
      for (int z = 9; z <= 11; ++z) add("Cube", MaterialKind::Default, {x, y, z});
  EXPECT_EQ(blocksSeenFrom({0, 1, 0}), 9u);                                 // from above: the top layer
  EXPECT_EQ(facesSeenFrom(Viewpoint{{}, {0, 1, 0}, true}), 9u);             // one face each
  EXPECT_EQ(blocksSeenFrom({0, 0, -1}), 6u);                                // from the front: the front row
  EXPECT_EQ(blocksSeenFrom(glm::normalize(glm::vec3(-1, 1, -1))), 9u + 5u);  // a corner view adds two sides
  // The outer surface towards that corner: 3 x 3 tops, 3 x 2 fronts and 3 x 2 left sides.
  EXPECT_EQ(facesSeenFrom(Viewpoint{{}, glm::normalize(glm::vec3(-1, 1, -1)), true}), 9u + 6u + 6u);
  // A perspective eye in the middle of the front sees the front row, and only its front faces.
  EXPECT_EQ(blocksSeenFrom(Viewpoint{{0, 0.5f, 2}, {}, false}), 6u);
  EXPECT_EQ(facesSeenFrom(Viewpoint{{0, 0.5f, 2}, {}, false}), 6u);
}

TEST_F(RenderBatchTest, EmissionFollowsItsKeyword) {
  GameObject* lamp = add("Sphere", MaterialKind::Default, {0, 0, 10});
  Material& material = lamp->getComponent<MeshRenderer>()->material();
  material.setColor(Material::kEmissionColor, {0.5f, 0.25f, 0.0f, 1.0f});
  EXPECT_EQ(glm::vec3(batches()[0].instances[0].emission), glm::vec3(0.0f));
  material.enableKeyword(Material::kEmissionKeyword);
  EXPECT_EQ(glm::vec3(batches()[0].instances[0].emission), glm::vec3(0.5f, 0.25f, 0.0f));
  material.disableKeyword(Material::kEmissionKeyword);
  EXPECT_EQ(glm::vec3(batches()[0].instances[0].emission), glm::vec3(0.0f));
}

TEST_F(RenderBatchTest, DebrisJoinsTheCubesAndPuffsBecomeBillboards) {
  add("Cube", MaterialKind::Default, {0, 0, 10});
  for (const char* preset : {"Debris", "Smoke"}) {
    GameObject* effect = mScene.createObject(preset);
    effect->setPosition({0, 0, 10});
    auto* particles = effect->addComponent<ParticleSystem>();
    particles->setPreset(*particlePresetFromName(preset));
    particles->setDuration(0.0f);
    particles->play();
    particles->simulate(0.05f);
  }
  const auto out = batches();
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(blocksIn(out[0]), 1u + 12u);
  EXPECT_EQ(mList.billboards().size(), 10u);
}
}  // namespace
