/*
 * Draws the 3D world with OpenGL: meshes, sun shadows, sky, billboards and text. The constructor
 * builds shaders and vertex arrays, then registers two render passes that reach the renderer
 * through gActive when they run. For the world pass, the scene is gathered into a draw list, and
 * each camera, in order of depth, batches it, stages and uploads the instance data, refreshes the
 * shadow maps and draws opaque things, sky and blended things in that order. The overlay pass
 * repeats a shorter form of this over the window, using the first camera. Both passes share the
 * staging vectors, the instance and face buffers and mMeshFrame, so a set of batches has to be
 * staged, uploaded and drawn before the next one is staged.
 */
#include "engine/Renderer.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/BoxFaceVertices.h"
#include "engine/Camera.h"
#include "engine/Font.h"
#include "engine/GameObject.h"
#include "engine/Gl.h"
#include "engine/Log.h"
#include "engine/QuadIndices.h"
#include "engine/RenderPasses.h"
#include "engine/RenderShaders.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace {
// The renderer that the pass callbacks look up each time they run. A later renderer replaces it,
// and the destructor clears it only when it still points to the one being destroyed.
Renderer* gActive = nullptr;

// Locations 0 and 1 hold a mesh's position and normal. Instance data takes six from here: 2 to 5
// for the model matrix's columns, 6 for colour and 7 for emission.
constexpr GLuint kInstanceFirstAttribute = 2;

// The camera's projection for drawing: a perspective near plane of zero or less (which some scripts set)
// is moved just in front of the eye, and nothing is drawn beyond the fog.
// Where drawing starts along the view. An orthographic view is drawn from well behind the eye: a low view
// would otherwise cut the ground off at the screen's lower edge, where the view's rays start below it.
float drawingNear(const Camera& camera, bool reachBehind) {
  // With reachBehind, an orthographicSize of 5 and a near plane of 0.3 give min(0.3, -20) = -20,
  // so drawing starts 20 units behind the eye. Without it the camera's own 0.3 is kept.
  if (camera.orthographic)
    return reachBehind ? std::min(camera.nearClipPlane, -4.0f * camera.orthographicSize) : camera.nearClipPlane;
  return std::max(camera.nearClipPlane, 0.05f);
}

glm::mat4 drawingProjection(const Camera& camera, float aspect, float farLimit, bool reachBehind) {
  // The nearer of the camera's own far plane and the caller's limit wins; callers pass a distance
  // just past the fog or the shadow distance.
  const float far = std::min(camera.farClipPlane, farLimit);
  const float near = drawingNear(camera, reachBehind);
  if (camera.orthographic) {
    const float halfHeight = camera.orthographicSize, halfWidth = halfHeight * aspect;
    // The far plane is kept at least one unit beyond the near one, because equal planes would
    // divide by zero in the matrix. With near at 0.05 and far at 0, the range becomes 0.05 to
    // 1.05.
    return glm::orthoLH_NO(-halfWidth, halfWidth, -halfHeight, halfHeight, near, std::max(far, near + 1.0f));
  }
  return glm::perspectiveLH_NO(glm::radians(camera.fieldOfView), aspect, near, std::max(far, near + 1.0f));
}

// The plane where the first camera's drawing starts, as DrawList::gather takes it.
glm::vec4 nearPlaneOf(const std::vector<const Camera*>& cameras) {
  // Without a camera the plane is all zeros, which gives every point a distance of zero.
  if (cameras.empty()) return glm::vec4(0.0f);
  const GameObject* eye = cameras.front()->gameObject();
  const glm::vec3 forward = eye->forward();
  // The dot product of a point (with w = 1) and this plane is its distance past the near plane.
  // For an eye at z = 10 looking along +z with near at 0.3, w is -10.3, so a point at z = 12 lies
  // 1.7 in front.
  return glm::vec4(forward, -(glm::dot(forward, eye->position()) + drawingNear(*cameras.front(), true)));
}

// Inverts the camera object's placement, built from position and rotation alone. The object's
// scale is left out, so scaling a camera's object does not stretch the picture.
glm::mat4 viewOf(const Camera& camera) {
  const GameObject* object = camera.gameObject();
  return glm::inverse(glm::translate(glm::mat4(1.0f), object->position()) * glm::mat4_cast(object->rotation()));
}

// The scene's enabled cameras on active objects, in increasing depth.
std::vector<const Camera*> camerasOf(const Scene& scene) {
  std::vector<const Camera*> cameras;
  // Goes through every registered camera, so those that belong to another scene or have no object
  // are dropped here. The pointers are borrowed and meant for use within the current pass.
  for (const Camera* camera : RenderRegistry<Camera>::items())
    if (camera->gameObject() && camera->gameObject()->scene() == &scene && camera->isActiveAndEnabled())
      cameras.push_back(camera);
  // Stable, so cameras of equal depth keep their registry order and do not swap places between
  // frames. The first one matters most: it clears the colour and its near plane is used for
  // gathering.
  std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return cameras;
}

// Fills a vertex buffer, growing its storage only when needed: the software driver pays for every fresh
// allocation with page faults.
void upload(GLuint buffer, size_t& capacity, const void* data, size_t bytes) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  // Grows by half again with a floor of 64 KiB: 100,000 bytes reserve 150,000, and 1,000 bytes
  // reserve 65,536. Growing discards the old contents, so callers pass the whole stream each time,
  // written from offset zero. The capacity must belong to this same buffer.
  if (bytes > capacity) {
    capacity = std::max<size_t>(bytes + bytes / 2, 64 * 1024);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
  }
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

// glUniform calls write to the program in use, so the shader's use() has to come before this and
// setMat4.
void setVec3(Shader& shader, const char* name, const glm::vec3& v) { glUniform3fv(shader.uniform(name), 1, glm::value_ptr(v)); }
void setMat4(Shader& shader, const char* name, const glm::mat4& m) {
  glUniformMatrix4fv(shader.uniform(name), 1, GL_FALSE, glm::value_ptr(m));
}

Font& worldTextFont() { return Font::get(Font::Style::Bold); }
}  // namespace

Renderer* Renderer::active() { return gActive; }

float Renderer::worldScaleFor(int width) {
  // Up to 720 pixels wide the world is drawn in full. Beyond that it aims at 540 pixels across but
  // not below half size: 900 gives 0.6, 1080 gives 0.5, and 1440 would give 0.375 but stays at
  // 0.5.
  if (width <= 720) return 1.0f;
  return std::max(0.5f, 540.0f / static_cast<float>(width));
}

// Builds one static mesh with its own vertex array. The index buffer is bound while that array is
// bound, so the array remembers it and drawInstances needs to bind nothing but the array.
Renderer::MeshBuffers Renderer::uploadMesh(const MeshData& data) {
  MeshBuffers mesh;
  mesh.indexCount = static_cast<int>(data.indices.size());
  glGenVertexArrays(1, &mesh.vertexArray);
  glBindVertexArray(mesh.vertexArray);
  glGenBuffers(1, &mesh.vertexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
               data.vertices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
  glGenBuffers(1, &mesh.indexBuffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
  // Indices are 16 bits wide, which matches GL_UNSIGNED_SHORT in drawInstances and limits a mesh
  // to 65,536 distinct vertices.
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
               data.indices.data(), GL_STATIC_DRAW);
  // Enables the per-instance attributes but gives them no buffer yet: pointInstances sets their
  // pointers before each draw. A divisor of 1 advances them once an instance instead of once a
  // vertex.
  for (GLuint a = kInstanceFirstAttribute; a < kInstanceFirstAttribute + 6; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  return mesh;
}

// Needs a current OpenGL context. Shaders come first, since nothing else is worth creating without
// them, and gActive is set near the end, when every buffer the passes use exists.
Renderer::Renderer() {
  mReady = true;
  for (int kind = 0; kind < kMaterialKindCount; ++kind) {
    std::string kindName = materialKindName(static_cast<MaterialKind>(kind));
    const std::string name = "mesh " + kindName;
    // The cast to unsigned char is needed because toupper is undefined for negative values. The
    // shader's label was copied above, so it keeps the original letters while the define gets
    // capitals.
    for (char& c : kindName) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::string defines = "#define KIND_" + kindName + "\n";
    // Once one build fails, the && chain skips the remaining ones. Each material kind gets two
    // variants of the same source: one for instanced meshes and one, with BOX_FACES defined, for
    // the face stream.
    mReady = mReady &&
             mMeshShaders[kind].build(name, RenderShaders::kMeshVertex, RenderShaders::kMeshFragment, defines) &&
             mFaceShaders[kind].build(name + " faces", RenderShaders::kMeshVertex, RenderShaders::kMeshFragment,
                                      defines + "#define BOX_FACES\n");
  }
  mReady = mReady &&
           mShadowFaceShader.build("shadow faces", RenderShaders::kShadowVertex, RenderShaders::kShadowFragment,
                                   "#define BOX_FACES\n");
  mReady = mReady && mShadowShader.build("shadow", RenderShaders::kShadowVertex, RenderShaders::kShadowFragment) &&
           mSkyShader.build("sky", RenderShaders::kSkyVertex, RenderShaders::kSkyFragment) &&
           mBillboardShader.build("billboard", RenderShaders::kBillboardVertex, RenderShaders::kBillboardFragment) &&
           mTextShader.build("text", RenderShaders::kTextVertex, RenderShaders::kTextFragment);
  // Returning here leaves gActive untouched and the buffers and arrays below uncreated, so the
  // destructor also stops early when mReady is false.
  if (!mReady) {
    Log::write("Renderer: shaders did not build; the world is not drawn");
    return;
  }
  GLint samples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &samples);
  // Either four samples or none: a driver that offers two is treated as having none, and
  // Multisample then draws with a sample count of 0.
  mMostSamples = samples >= 4 ? 4 : 0;
  // A GPU smooths edges with four samples a pixel at little cost; a software rasteriser pays for every
  // sample, for the multisampled image and for laying it over the window (measured: render_bench).
  mSmoothing = Gl::isSoftwareRasteriser() ? EdgeSmoothing::None : EdgeSmoothing::Multisample;
  // TRACKFALL_EDGE_SMOOTHING=none|multisample|edge-lines chooses another form on any machine.
  if (const char* asked = std::getenv("TRACKFALL_EDGE_SMOOTHING")) {
    // An unknown name gives an empty result, and the form chosen from the kind of rasteriser
    // stays.
    if (const auto form = edgeSmoothingFromName(asked))
      mSmoothing = *form;
    else
      Log::write("Renderer: TRACKFALL_EDGE_SMOOTHING=", asked, " is not none, multisample or edge-lines; keeping ",
                 edgeSmoothingName(mSmoothing));
  }
  glGenBuffers(1, &mInstanceBuffer);
  for (MeshDetail detail : {MeshDetail::Full, MeshDetail::Coarse, MeshDetail::Tiny})
    for (int i = 0; i < kMeshShapeCount; ++i)
      meshFor(static_cast<MeshShape>(i), detail) = uploadMesh(buildMesh(static_cast<MeshShape>(i), detail));
  // Box faces: a stream of world-space corners, with indices that grow with it.
  glGenVertexArrays(1, &mFaceArray);
  glBindVertexArray(mFaceArray);
  glGenBuffers(1, &mFaceBuffer);
  glGenBuffers(1, &mFaceIndexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, mFaceBuffer);
  // The vertex array records this index buffer binding. uploadFaces relies on that: it binds the
  // array alone before it replaces the index data.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mFaceIndexBuffer);
  const auto faceAttribute = [](GLuint location, GLint size, size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, sizeof(FaceVertex), reinterpret_cast<const void*>(offset));
  };
  faceAttribute(0, 3, offsetof(FaceVertex, position));
  faceAttribute(1, 3, offsetof(FaceVertex, normal));
  faceAttribute(2, 4, offsetof(FaceVertex, color));
  faceAttribute(3, 3, offsetof(FaceVertex, emission));
  faceAttribute(4, 4, offsetof(FaceVertex, bevel));
  // Has no attributes or buffers: drawSky issues three vertices and reads no vertex data for them.
  glGenVertexArrays(1, &mSkyArray);

  glGenVertexArrays(1, &mBillboardArray);
  glBindVertexArray(mBillboardArray);
  // Corners of a unit square around the origin, in triangle strip order: lower left, lower right,
  // upper left, upper right.
  const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
  glGenBuffers(1, &mCornerBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, mCornerBuffer);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glGenBuffers(1, &mBillboardBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, mBillboardBuffer);
  // Reads the instance as three consecutive vec4s at byte offsets 0, 16 and 32, so
  // BillboardInstance has to begin with that layout. The corners at location 0 advance per vertex,
  // these once per billboard.
  for (GLuint a = 1; a <= 3; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, sizeof(BillboardInstance),
                          reinterpret_cast<const void*>(sizeof(glm::vec4) * (a - 1)));
    glVertexAttribDivisor(a, 1);
  }

  glGenVertexArrays(1, &mTextArray);
  glBindVertexArray(mTextArray);
  glGenBuffers(1, &mTextBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, mTextBuffer);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(TextVertex),
                        reinterpret_cast<const void*>(offsetof(TextVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(TextVertex), reinterpret_cast<const void*>(offsetof(TextVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(TextVertex),
                        reinterpret_cast<const void*>(offsetof(TextVertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(TextVertex),
                        reinterpret_cast<const void*>(offsetof(TextVertex, outline)));
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);

  // The callbacks below capture nothing and ask for the active renderer when they run, so they may
  // outlive this object: with none active, or one that is not ready, they do nothing.
  gActive = this;
  // Added again by every renderer: the passes may have been cleared since the last one.
  RenderPasses::add(RenderPasses::kWorld, [](int width, int height) {
    if (Renderer* renderer = Renderer::active(); renderer && renderer->ready())
      renderer->renderScene(Scene::current(), width, height);
  });
  RenderPasses::add(RenderPasses::kWorldOverlay, [](int width, int height) {
    if (Renderer* renderer = Renderer::active(); renderer && renderer->ready())
      renderer->renderOverlay(Scene::current(), width, height);
  });
}

// Deletes the OpenGL objects created here, so the context must still be current. After a failed
// build or abandon() it returns before any of these deletions.
Renderer::~Renderer() {
  if (gActive == this) gActive = nullptr;
  if (!mReady) return;
  for (auto& set : mMeshes)
    for (MeshBuffers& mesh : set) {
      glDeleteVertexArrays(1, &mesh.vertexArray);
      glDeleteBuffers(1, &mesh.vertexBuffer);
      glDeleteBuffers(1, &mesh.indexBuffer);
    }
  // The counts passed to the two delete calls below must match these arrays when a buffer or
  // vertex array is added.
  const GLuint buffers[] = {mInstanceBuffer, mFaceBuffer, mFaceIndexBuffer, mCornerBuffer, mBillboardBuffer, mTextBuffer};
  glDeleteBuffers(6, buffers);
  const GLuint arrays[] = {mSkyArray, mBillboardArray, mTextArray, mFaceArray};
  glDeleteVertexArrays(4, arrays);
  // Created by uploadFontAtlas when text is first drawn, so it can still be zero.
  if (mFontTexture) glDeleteTextures(1, &mFontTexture);
}

// Lets go of the OpenGL objects without this class deleting them. With mReady off, both passes
// skip this renderer and the destructor returns early. The shadow keys are emptied with the maps,
// so that no remembered key can vouch for depths that are gone.
void Renderer::abandon() {
  mReady = false;
  for (Shader& shader : mMeshShaders) shader.abandon();
  for (Shader& shader : mFaceShaders) shader.abandon();
  for (Shader* shader : {&mShadowShader, &mShadowFaceShader, &mSkyShader, &mBillboardShader, &mTextShader})
    shader->abandon();
  mShadowMap.abandon();
  mSettledShadows.abandon();
  mSettledShadowsKey.clear();
  mShadowMapKey.clear();
  mTarget.abandon();
  mEdgeLines.abandon();
}

// Gathers the scene once, then batches and draws it for each camera. The cameras are found first
// because gathering needs the near plane of the front one.
void Renderer::renderScene(const Scene& scene, int width, int height) {
  mStats = Stats{};
  const std::vector<const Camera*> cameras = camerasOf(scene);
  mDrawList.gather(scene, worldTextFont(), false, nearPlaneOf(cameras));
  // A positive mWorldScale overrides the scale worked out from the window's width.
  const float scale = mWorldScale > 0.0f ? mWorldScale : worldScaleFor(width);
  const int samples = mSmoothing == EdgeSmoothing::Multisample ? mMostSamples : 0;
  // Every pixel and no samples: drawn straight into the window, with nothing to lay over it afterwards.
  const bool offscreen = (scale < 1.0f || samples > 1) && mTarget.begin(width, height, scale, samples);
  // Also reached when the offscreen target was wanted but begin() returned false: the world is
  // then drawn at full size straight into the window.
  if (!offscreen) glBindFramebuffer(GL_FRAMEBUFFER, 0);
  const glm::ivec2 size = offscreen ? mTarget.size() : glm::ivec2(width, height);
  // Remembered for endCasters, which returns to this framebuffer after a shadow map has been
  // drawn.
  mDrawFramebuffer = offscreen ? mTarget.framebuffer() : 0;
  mStats.worldWidth = size.x;
  mStats.worldHeight = size.y;
  glViewport(0, 0, size.x, size.y);
  // The loop below would clear nothing without a camera, and the previous picture would stay on
  // screen.
  if (cameras.empty()) {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  // The first camera clears colour and draws the sky; later ones clear just the depth and draw
  // over the picture so far.
  for (size_t i = 0; i < cameras.size(); ++i) renderCamera(*cameras[i], size.x, size.y, i == 0);
  // Over the last camera's view, whose faces are still in the face stream.
  if (mSmoothing == EdgeSmoothing::EdgeLines && !cameras.empty())
    mStats.smoothedEdges = mEdgeLines.draw(mMeshFrame.viewProj, size, mFaceArray, mViewBatches, mViewFirst);
  if (offscreen) {
    mTarget.present(width, height);
    mStats.samples = mTarget.samples();
    ++mStats.drawCalls;
  }
  // Leaves the state ready for what is drawn after the world: no depth test or culling, depth
  // writes on, and blending for colours already multiplied by their alpha.
  glBindVertexArray(0);
  glUseProgram(0);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// Batches for the view and for the sun, stages both in shared buffers, draws the shadow maps and
// then the view. mViewBatches and the face stream stay filled afterwards, which the edge lines in
// renderScene depend on.
void Renderer::renderCamera(const Camera& camera, int width, int height, bool clearColor) {
  const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
  const glm::mat4 view = viewOf(camera);
  // The far limit lies a tenth past the end of the fog: fog ending at 100 allows drawing up to
  // 110.
  const glm::mat4 viewProj = drawingProjection(camera, aspect, mLighting.fogEnd * 1.1f, true) * view;
  const glm::vec3 eye = camera.gameObject()->position();
  const glm::vec3 forward = camera.gameObject()->forward();
  // Pixels covered by one unit, for perspective at a distance of one unit. With a height of 1080,
  // a 60 degree view gives 540 / tan(30°), about 935, while an orthographic size of 5 gives 108.
  const float pixelsPerUnit = static_cast<float>(height) * 0.5f /
                              (camera.orthographic ? std::max(camera.orthographicSize, 1e-3f)
                                                   : std::tan(glm::radians(camera.fieldOfView) * 0.5f));
  // What the first camera's near plane cuts was marked when the scene was gathered.
  mDrawList.batch(Frustum(viewProj), Viewpoint{eye, -forward, camera.orthographic, pixelsPerUnit, clearColor}, false,
                  mViewBatches);
  glm::mat4 lightViewProj(1.0f);
  mShadowsOn = false;
  if (mLighting.shadowResolution > 0) {
    // The slice of the view that shadows are fitted to ends at shadowDistance rather than at the
    // fog. It does not reach behind an orthographic eye either, so the map's texels are not spent
    // there.
    const glm::mat4 shadowSlice = drawingProjection(camera, aspect, mLighting.shadowDistance, false) * view;
    // The band in whole units: something bobbing at the top of the world then leaves the sun's projection, and
    // with it the settled casters' map, as it is.
    const float low = std::floor(mDrawList.lowestY());
    // Heights from 0.3 to 7.2 give the band 0 to 8, and a top that moves to 7.6 still gives 8.
    // shadowHeight caps the band, so one very tall object cannot stretch it without limit.
    const float high = std::ceil(std::min(mDrawList.highestY(), low + mLighting.shadowHeight));
    auto fitFor = [&](int resolution) {
      return ShadowMap::fit(glm::inverse(shadowSlice), low, high, mLighting.towardsSun, resolution);
    };
    // Fitted first at the largest resolution to learn the coverage. That gives a texel size, held
    // between the finest and coarsest allowed: a coverage of 80 over 1600 texels asks for 0.05. If
    // a different resolution results, the fit is made again, because it depends on the resolution.
    ShadowMap::Fit fit = fitFor(mLighting.shadowResolution);
    const float texel = std::clamp(fit.coverage / mLighting.shadowTexelsAcross, mLighting.shadowTexelFinest, mLighting.shadowTexelCoarsest);
    const int resolution = ShadowMap::resolutionFor(fit.coverage, texel, mLighting.shadowResolution);
    if (resolution != mLighting.shadowResolution) fit = fitFor(resolution);
    // Both maps get the same resolution, since one is copied into the other and shadowKey records
    // a single value. If either cannot be made, this view goes without shadows.
    mShadowsOn = mShadowMap.ensure(resolution) && mSettledShadows.ensure(resolution);
    lightViewProj = fit.viewProj;
    mShadowTexelWorld = fit.texelSize;
  }
  // Emptied even when shadows are off: the staging below reads both lists and would otherwise
  // stage casters left from an earlier view.
  mSettledBatches.clear();
  mMovingBatches.clear();
  if (mShadowsOn) {
    // The sun looks along one direction, so it counts as orthographic, and its pixels are shadow
    // texels: a texel of 0.05 units gives 20 per unit.
    const Viewpoint sun{eye, glm::normalize(mLighting.towardsSun), true, 1.0f / mShadowTexelWorld};
    mDrawList.batch(Frustum(lightViewProj), sun, true, mSettledBatches, Casters::Settled);
    mDrawList.batch(Frustum(lightViewProj), sun, true, mMovingBatches, Casters::Moving);
  }
  // Nothing to cast: no depth map to draw or read.
  if (mSettledBatches.empty() && mMovingBatches.empty()) mShadowsOn = false;
  // Settled, moving and view batches go into one stream with a single upload, and each list of
  // firsts records where its batches start. The upload has to precede drawShadows, which already
  // draws from it.
  mStaging.clear();
  mFaceStaging.clear();
  stageInstances(mSettledBatches, mSettledFirst);
  stageInstances(mMovingBatches, mMovingFirst);
  stageInstances(mViewBatches, mViewFirst);
  upload(mInstanceBuffer, mInstanceCapacity, mStaging.data(), mStaging.size() * sizeof(MeshInstance));
  uploadFaces();
  // With shadows off, the ordinary map still supplies the texture bound below, while uShadowOn
  // tells the shaders that shadows are off.
  const ShadowMap* shadows = mShadowsOn ? drawShadows(lightViewProj) : &mShadowMap;

  glViewport(0, 0, width, height);
  // glClear leaves the depth buffer alone while depth writes are off, so the mask has to be on
  // before the clear below.
  glDepthMask(GL_TRUE);
  if (clearColor && camera.orthographic) {
    // Looking along one direction everywhere, an orthographic view's sky is one colour: a clear draws it.
    const glm::vec3 sky = WorldLighting::skyColor(WorldLighting::skyFrom(camera.backgroundColor),
                                                 camera.gameObject()->forward(), mLighting.towardsSun);
    glClearColor(sky.r, sky.g, sky.b, 1.0f);
  }
  glClear(clearColor ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_DEPTH_BUFFER_BIT);
  mMeshFrame = {&camera, eye, viewProj, lightViewProj};
  // The uniforms set for the last view are stale now. Forgetting the prepared shaders makes
  // useMeshShader send them again from the new mMeshFrame.
  mPreparedShaders.clear();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, shadows->texture());
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // Meshes wind counter-clockwise in a right-handed frame; the left-handed view turns that clockwise.
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);  // blending reads back every pixel it writes
  drawMeshes(mViewBatches, mViewFirst, false);
  // The sky after the opaque world: the depth test leaves it only the uncovered pixels.
  if (clearColor && !camera.orthographic) drawSky(camera, glm::inverse(viewProj), eye);
  // drawSky leaves blending and culling off and depth writes on, and it may have been skipped, so
  // the state for blended meshes is set in full.
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_CULL_FACE);
  // Blended things are still tested against the opaque world but write no depth, so one drawn
  // early cannot cut out another drawn behind it later.
  glDepthMask(GL_FALSE);
  drawMeshes(mViewBatches, mViewFirst, true);
  glDisable(GL_CULL_FACE);

  // Sorted for each camera, since the order depends on where its eye is.
  mDrawList.sortBillboards(eye);
  // The columns of the rotation matrix are the camera's own axes in the world: column 0 points
  // right and column 1 up, which lets the shader turn billboards to face the view.
  const glm::mat3 axes = glm::mat3_cast(camera.gameObject()->rotation());
  mBillboardShader.use();
  setMat4(mBillboardShader, "uViewProj", viewProj);
  setVec3(mBillboardShader, "uCameraRight", axes[0]);
  setVec3(mBillboardShader, "uCameraUp", axes[1]);
  setAtmosphere(mBillboardShader, camera, eye);
  drawBillboards();

  mTextShader.use();
  setMat4(mTextShader, "uViewProj", viewProj);
  drawText(mDrawList);
  // Depth writes go back on so that the next camera's depth clear takes effect.
  glDepthMask(GL_TRUE);
}

// Draws the overlay's meshes and text at full resolution into the window, whatever scale the world
// used. It returns before touching any OpenGL state when there is nothing to show or no camera to
// show it with.
void Renderer::renderOverlay(const Scene& scene, int width, int height) {
  mOverlayList.gather(scene, worldTextFont(), true);
  if (mOverlayList.meshCount() == 0 && mOverlayList.textVertices().empty()) return;
  const std::vector<const Camera*> cameras = camerasOf(scene);
  if (cameras.empty()) return;
  // The camera with the lowest depth, the same one whose view clears the picture in renderScene.
  const Camera& camera = *cameras.front();
  const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
  const glm::mat4 viewProj = drawingProjection(camera, aspect, mLighting.fogEnd * 1.1f, true) * viewOf(camera);
  const glm::vec3 eye = camera.gameObject()->position();
  // Few, small and in front of everything: round meshes in full detail whatever their size on screen, or a
  // coin shows its facets.
  constexpr float kFullDetailAlways = 1e9f;
  mOverlayList.batch(Frustum(viewProj), Viewpoint{eye, -camera.gameObject()->forward(), camera.orthographic, kFullDetailAlways},
                     false, mOverlayBatches);
  // Reuses the world's staging vectors and buffers. From here on mViewFirst no longer matches
  // their contents, so the world's batches cannot be drawn again without staging them anew.
  mStaging.clear();
  mFaceStaging.clear();
  stageInstances(mOverlayBatches, mOverlayFirst);
  upload(mInstanceBuffer, mInstanceCapacity, mStaging.data(), mStaging.size() * sizeof(MeshInstance));
  uploadFaces();

  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width, height);
  // Has to be set before drawMeshes, because useMeshShader copies it into uShadowOn. The light
  // matrix below is a plain identity for the same reason: there is no sun's view here.
  mShadowsOn = false;
  mMeshFrame = {&camera, eye, viewProj, glm::mat4(1.0f)};
  mPreparedShaders.clear();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, mShadowMap.texture());
  // A coin's parts still hide one another; nothing of the world or the interface hides them.
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
  drawMeshes(mOverlayBatches, mOverlayFirst, false);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  drawMeshes(mOverlayBatches, mOverlayFirst, true);
  glDisable(GL_CULL_FACE);
  mTextShader.use();
  setMat4(mTextShader, "uViewProj", viewProj);
  drawText(mOverlayList);
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
  glBindVertexArray(0);
  glUseProgram(0);
}

// Writes down what a caster list's depth map depends on as raw bytes, so that two drawings can be
// compared exactly. Any change of a bit, even a tiny movement, makes a new key and so a redraw.
void Renderer::shadowKey(const glm::mat4& lightViewProj, const std::vector<MeshBatch>& casters,
                         std::vector<std::uint8_t>& key) const {
  key.clear();
  const auto append = [&key](const void* data, size_t bytes) {
    const auto* from = static_cast<const std::uint8_t*>(data);
    key.insert(key.end(), from, from + bytes);
  };
  append(glm::value_ptr(lightViewProj), sizeof(glm::mat4));
  // One resolution serves for both maps, because renderCamera sizes them alike.
  const int resolution = mShadowMap.resolution();
  append(&resolution, sizeof(resolution));
  for (const MeshBatch& batch : casters) {
    // The instance count marks where one batch's matrices end, so differently divided lists do not
    // produce the same bytes.
    const int shape[4] = {static_cast<int>(batch.shape), static_cast<int>(batch.detail), batch.boxFaces ? 1 : 0,
                          static_cast<int>(batch.instances.size())};
    append(shape, sizeof(shape));
    // Depth depends on where each caster is (and for a box face, which face), not on its colours.
    for (const MeshInstance& caster : batch.instances) {
      append(glm::value_ptr(caster.model), sizeof(glm::mat4));
      if (batch.boxFaces) append(&caster.emission.w, sizeof(float));
    }
  }
}

const ShadowMap* Renderer::drawShadows(const glm::mat4& lightViewProj) {
  // A map is drawn again only when it would come out different: the same sun's view of the same casters.
  // Those that stood still keep a map of their own, so most frames draw only what moves, over a copy of it.
  // While the sun's view moves (the camera does) every caster is drawn anyway: into one map, with no copy.
  const bool withSettled = !mSettledBatches.empty(), withMoving = !mMovingBatches.empty();
  // An exact comparison: any change in the sun's matrix counts as movement. Each call stores the
  // matrix, so with several cameras of different views it changes from one camera to the next.
  const bool sunMoved = lightViewProj != mLastLightViewProj;
  mLastLightViewProj = lightViewProj;
  mStats.shadowMapSize = mShadowMap.resolution();
  mStats.shadowReused = false;
  // mShadowMap now receives settled and moving casters together, which neither key describes. Both
  // keys are emptied so that the next call with an unmoved sun draws its maps afresh instead of
  // trusting old ones.
  if (sunMoved && withSettled) {
    mSettledShadowsKey.clear();
    mShadowMapKey.clear();
    beginCasters(mShadowMap, nullptr, lightViewProj);
    drawCasters(mSettledBatches, mSettledFirst);
    drawCasters(mMovingBatches, mMovingFirst);
    endCasters();
    return &mShadowMap;
  }
  bool drawn = false;
  if (withSettled) {
    shadowKey(lightViewProj, mSettledBatches, mKey);
    // swap hands the new key over without copying it; mKey is refilled before its next use. The
    // counter gives each drawing of the settled map its own number, used below.
    if (mKey != mSettledShadowsKey) {
      beginCasters(mSettledShadows, nullptr, lightViewProj);
      drawCasters(mSettledBatches, mSettledFirst);
      endCasters();
      mSettledShadowsKey.swap(mKey);
      ++mSettledShadowsDrawn;
      drawn = true;
    }
  }
  // With nothing moving, the settled map is complete by itself and is returned without a copy.
  // Something settled must exist here, because renderCamera does not call this with both lists
  // empty.
  if (!withMoving) {
    mStats.shadowReused = !drawn;
    return &mSettledShadows;
  }
  // The moving casters, and which drawing of the settled map they go over (none: a cleared map).
  shadowKey(lightViewProj, mMovingBatches, mKey);
  // If the settled map goes from drawing 6 to drawing 7 while the moving casters stay as they
  // were, the number still changes the key. Without it mShadowMap would keep a copy of the
  // outdated base.
  const std::uint64_t base = withSettled ? mSettledShadowsDrawn : 0;
  const auto* baseBytes = reinterpret_cast<const std::uint8_t*>(&base);
  mKey.insert(mKey.end(), baseBytes, baseBytes + sizeof(base));
  if (mKey != mShadowMapKey) {
    beginCasters(mShadowMap, withSettled ? &mSettledShadows : nullptr, lightViewProj);
    drawCasters(mMovingBatches, mMovingFirst);
    endCasters();
    mShadowMapKey.swap(mKey);
    drawn = true;
  }
  // Counts as reused when neither map had to be drawn in this call.
  mStats.shadowReused = !drawn;
  return &mShadowMap;
}

// Prepares a map for drawCasters, starting from a copy of base or from an empty map. Both shadow
// shaders get the light matrix now, as a caster list may switch between them from batch to batch.
// endCasters has to follow.
void Renderer::beginCasters(ShadowMap& map, const ShadowMap* base, const glm::mat4& lightViewProj) {
  for (Shader* shader : {&mShadowShader, &mShadowFaceShader}) {
    shader->use();
    setMat4(*shader, "uLightViewProj", lightViewProj);
  }
  if (base)
    map.beginFrom(*base);
  else
    map.begin();
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  // Only the faces towards the sun make the depth; the rest cost the rasteriser for nothing.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth slightly away from the sun, more on steep faces, so that a lit surface
  // does not shadow itself through rounding.
  glPolygonOffset(1.5f, 2.0f);
}

// firsts must come from stageInstances for this same list, since the two are matched by index.
void Renderer::drawCasters(const std::vector<MeshBatch>& casters, const std::vector<size_t>& firsts) {
  for (size_t i = 0; i < casters.size(); ++i) {
    const MeshBatch& batch = casters[i];
    (batch.boxFaces ? mShadowFaceShader : mShadowShader).use();
    drawInstances(batch, meshFor(batch.shape, batch.detail), firsts[i]);
    ++mStats.drawCalls;
    mStats.shadowCasters += static_cast<int>(batch.instances.size());
  }
}

void Renderer::endCasters() {
  // Left on, the offset would also shift the depths of the meshes drawn into the view.
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, mDrawFramebuffer);
}

// Appends to the staging vectors without clearing them, so several lists can share one upload.
// Starts are counted in faces for box faces and in instances otherwise: on empty vectors, batches
// of 3 faces, 2 instances and 5 faces give 0, 0 and 3.
void Renderer::stageInstances(const std::vector<MeshBatch>& batches, std::vector<size_t>& firsts) {
  firsts.clear();
  for (const MeshBatch& batch : batches) {
    if (batch.boxFaces) {
      firsts.push_back(mFaceStaging.size() / 4);
      for (const MeshInstance& face : batch.instances) appendFaceVertices(face, mFaceStaging);
    } else {
      firsts.push_back(mStaging.size());
      mStaging.insert(mStaging.end(), batch.instances.begin(), batch.instances.end());
    }
  }
}

void Renderer::uploadFaces() {
  // The index buffer is reached through this array's binding, so the array must be bound before
  // glBufferData below, or another array's indices would be overwritten.
  glBindVertexArray(mFaceArray);
  upload(mFaceBuffer, mFaceCapacity, mFaceStaging.data(), mFaceStaging.size() * sizeof(FaceVertex));
  const size_t faces = mFaceStaging.size() / 4;
  // The index pattern is the same for every quad, so it is sent again only when there are more
  // faces than before: 10 faces reserve 1,024 and 2,000 reserve 3,000.
  if (faces > mFaceIndexCapacity) {
    mFaceIndexCapacity = std::max<size_t>(faces + faces / 2, 1024);
    const std::vector<std::uint32_t> indices = quadIndices(mFaceIndexCapacity);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
  }
}

// Moves the instance attributes to where a batch starts, by shifting their byte offsets. The
// pointers are stored in the vertex array bound at the time, so the mesh's own array must be bound
// first.
void Renderer::pointInstances(size_t firstInstance) {
  glBindBuffer(GL_ARRAY_BUFFER, mInstanceBuffer);
  const size_t base = firstInstance * sizeof(MeshInstance);
  // A matrix takes four attribute locations, one vec4 column each.
  for (GLuint column = 0; column < 4; ++column)
    glVertexAttribPointer(kInstanceFirstAttribute + column, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                          reinterpret_cast<const void*>(base + offsetof(MeshInstance, model) + column * sizeof(glm::vec4)));
  glVertexAttribPointer(kInstanceFirstAttribute + 4, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                        reinterpret_cast<const void*>(base + offsetof(MeshInstance, color)));
  glVertexAttribPointer(kInstanceFirstAttribute + 5, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                        reinterpret_cast<const void*>(base + offsetof(MeshInstance, emission)));
}

// Selects the variant for the batch's material and kind of geometry. use() runs for every batch,
// because batches may alternate between shaders, while the uniforms, which each program keeps, are
// sent once a view.
void Renderer::useMeshShader(const MeshBatch& batch) {
  Shader& shader = (batch.boxFaces ? mFaceShaders : mMeshShaders)[static_cast<int>(batch.kind)];
  shader.use();
  // Uniforms only for the variants this view draws with, once each.
  if (std::find(mPreparedShaders.begin(), mPreparedShaders.end(), &shader) != mPreparedShaders.end()) return;
  mPreparedShaders.push_back(&shader);
  setMat4(shader, "uViewProj", mMeshFrame.viewProj);
  setMat4(shader, "uLightViewProj", mMeshFrame.lightViewProj);
  setAtmosphere(shader, *mMeshFrame.camera, mMeshFrame.eye);
  setVec3(shader, "uSunColor", mLighting.sunColor);
  setVec3(shader, "uAmbientSky", mLighting.ambientSky);
  setVec3(shader, "uAmbientGround", mLighting.ambientGround);
  glUniform1f(shader.uniform("uTime"), static_cast<float>(Time::realtimeSinceStartup()));
  glUniform1f(shader.uniform("uShadowOn"), mShadowsOn ? 1.0f : 0.0f);
  // The offset grows with the shadow texel, at one and a half of its width: texels of 0.04 units
  // give 0.06.
  glUniform1f(shader.uniform("uShadowNormalOffset"), mShadowTexelWorld * 1.5f);
  // Texture unit 0, where both passes bind the depth map before they draw meshes.
  glUniform1i(shader.uniform("uShadowMap"), 0);
}

void Renderer::drawInstances(const MeshBatch& batch, const MeshBuffers& mesh, size_t first) {
  const auto count = static_cast<GLsizei>(batch.instances.size());
  // Box faces are already world-space corners, so this is a plain indexed draw with six indices a
  // face, and mesh is not used. For 5 faces starting at face 3 it draws 30 indices from byte 3 * 6
  // * 4 = 72.
  if (batch.boxFaces) {
    glBindVertexArray(mFaceArray);
    glDrawElements(GL_TRIANGLES, count * 6, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(first * 6 * sizeof(std::uint32_t)));
  } else {
    glBindVertexArray(mesh.vertexArray);
    pointInstances(first);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr, count);
  }
}

// Called twice for a view, for the opaque and then the blended batches. It skips the other sort
// inside the loop, which keeps i in step with firsts.
void Renderer::drawMeshes(const std::vector<MeshBatch>& batches, const std::vector<size_t>& firsts, bool transparent) {
  for (size_t i = 0; i < batches.size(); ++i) {
    const MeshBatch& batch = batches[i];
    if (batch.transparent != transparent) continue;
    useMeshShader(batch);
    drawInstances(batch, meshFor(batch.shape, batch.detail), firsts[i]);
    ++mStats.drawCalls;
    ++mStats.batches;
    mStats.instances += static_cast<int>(batch.instances.size());
  }
}

// Gives meshes, sky and billboards the same sky colours, fog and sun direction, so that they agree
// where the fog takes over. The shader must already be in use.
void Renderer::setAtmosphere(Shader& shader, const Camera& camera, const glm::vec3& eye) {
  const WorldLighting::Sky sky = WorldLighting::skyFrom(camera.backgroundColor);
  setVec3(shader, "uSkyZenith", sky.zenith);
  setVec3(shader, "uSkyHorizon", sky.horizon);
  setVec3(shader, "uSkyBelow", sky.below);
  setVec3(shader, "uLightDir", glm::normalize(mLighting.towardsSun));
  setVec3(shader, "uCameraPos", eye);
  glUniform2f(shader.uniform("uFog"), mLighting.fogStart, mLighting.fogEnd);
  // An orthographic view looks along one direction everywhere, so its sky and fog are one colour.
  const glm::vec3 forward = camera.gameObject()->forward();
  glUniform4f(shader.uniform("uViewAxis"), forward.x, forward.y, forward.z, camera.orthographic ? 1.0f : 0.0f);
}

void Renderer::drawSky(const Camera& camera, const glm::mat4& inverseViewProj, const glm::vec3& eye) {
  mSkyShader.use();
  setMat4(mSkyShader, "uInverseViewProj", inverseViewProj);
  setVec3(mSkyShader, "uEye", eye);
  setAtmosphere(mSkyShader, camera, eye);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  // The sky is tested against depth but leaves it as it is.
  glDepthMask(GL_FALSE);
  glBindVertexArray(mSkyArray);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++mStats.drawCalls;
  glDepthMask(GL_TRUE);
}

// Requires the billboard shader in use, its uniforms set and the list sorted, since billboards are
// drawn in list order. Each instance is a strip of four vertices.
void Renderer::drawBillboards() {
  const auto& billboards = mDrawList.billboards();
  if (billboards.empty()) return;
  glBindVertexArray(mBillboardArray);
  upload(mBillboardBuffer, mBillboardCapacity, billboards.data(), billboards.size() * sizeof(BillboardInstance));
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(billboards.size()));
  ++mStats.drawCalls;
  mStats.billboards += static_cast<int>(billboards.size());
}

void Renderer::uploadFontAtlas() {
  const Font& font = worldTextFont();
  // The texture is made at the first text drawn and kept; later calls replace its image when the
  // atlas has changed.
  if (!mFontTexture) {
    glGenTextures(1, &mFontTexture);
    glBindTexture(GL_TEXTURE_2D, mFontTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  // Glyphs are baked as text first shows them, so the atlas grows now and then.
  if (mFontRevision == font.atlasRevision() || font.atlas().empty()) return;
  glBindTexture(GL_TEXTURE_2D, mFontTexture);
  // The atlas has one byte a pixel and tightly packed rows. With the default alignment of 4, a
  // width that is not a multiple of 4 would be read with skewed rows; the default is put back
  // afterwards for other uploads.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.atlasSize(), font.atlasSize(), 0, GL_RED, GL_UNSIGNED_BYTE,
               font.atlas().data());
  // The minifying filter reads mipmaps, so they have to be made again after every new image or
  // distant text would show old glyphs.
  glGenerateMipmap(GL_TEXTURE_2D);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  mFontRevision = font.atlasRevision();
}

// Expects mTextShader in use with uViewProj set. Either pass can pass its own list, and both share
// one text buffer, refilled on each call.
void Renderer::drawText(const DrawList& list) {
  const auto& vertices = list.textVertices();
  if (vertices.empty()) return;
  // Comes before the bind below, as it may create the texture that is bound there.
  uploadFontAtlas();
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, mFontTexture);
  glUniform1i(mTextShader.uniform("uAtlas"), 0);
  glBindVertexArray(mTextArray);
  upload(mTextBuffer, mTextCapacity, vertices.data(), vertices.size() * sizeof(TextVertex));
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
  ++mStats.drawCalls;
  // Each glyph is two triangles, so 120 vertices count as 20 glyphs.
  mStats.glyphs += static_cast<int>(vertices.size() / 6);
}
