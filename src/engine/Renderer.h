#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/BoxFaceVertices.h"
#include "engine/DrawList.h"
#include "engine/EdgeLinePass.h"
#include "engine/Mesh.h"
#include "engine/RenderSettings.h"
#include "engine/Shader.h"
#include "engine/ShadowMap.h"
#include "engine/WorldLighting.h"
#include "engine/WorldTarget.h"

class Camera;
class Scene;

// Draws the world of the current scene for every enabled camera, in increasing depth: the sky, sun shadows,
// the meshes instanced per shape and material, particles and 3D text. Needs a current GL context; the
// window backend makes one renderer and the world draw pass calls it.
//
// GL state left behind: the default framebuffer bound with the full viewport, no program or vertex array,
// depth test and face culling off, premultiplied-alpha blending (ONE, ONE_MINUS_SRC_ALPHA) on.
class Renderer {
 public:
  struct Stats {
    int drawCalls = 0;
    int batches = 0;    // mesh batches drawn, over all cameras
    int instances = 0;  // mesh instances drawn (shadow pass not counted)
    int shadowCasters = 0;
    int shadowMapSize = 0;  // texels a side of the sun's depth map, 0 without shadows
    bool shadowReused = false;  // the map was last frame's: the sun saw nothing new
    int billboards = 0;
    int glyphs = 0;
    int worldWidth = 0, worldHeight = 0;  // pixels the world was drawn at
    int samples = 0;                      // per pixel of the world image; 0 when not multisampled
    int smoothedEdges = 0;                // edges drawn by the edge-line pass
  };

  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // The renderer of the running window, or null (headless).
  static Renderer* active();
  // Shaders built and buffers made.
  bool ready() const { return mReady; }
  // The context its GL objects lived in is gone: forget them without deleting anything.
  void abandon();

  // The world pass: every enabled, active camera of the scene, the first one clearing to its sky.
  void renderScene(const Scene& scene, int width, int height);
  // The overlay pass: the renderers and texts marked overlay, seen by the scene's first camera, drawn into
  // the window over whatever is there (the interface) without shadows; the world's depth is not kept.
  void renderOverlay(const Scene& scene, int width, int height);
  const Stats& lastFrame() const { return mStats; }
  // The world image's share of the window's width and height: all of a phone-sized window; on a larger
  // one the world is drawn 540 pixels across (but at no less than half) and scaled up, the interface
  // staying sharp above it. Scaling up costs a pass over the window: it pays only where the window is large.
  static float worldScaleFor(int width);
  // Another share for every window (benchmarks); 0 goes back to worldScaleFor.
  void setWorldScale(float scale) { mWorldScale = scale; }
  // Edge smoothing. By default four samples a pixel on a GPU; none on a software rasteriser, where every
  // form measured costs more than it is worth (render_bench). Multisample falls back to none where the
  // context has no samples to offer.
  void setEdgeSmoothing(EdgeSmoothing form) { mSmoothing = form; }
  EdgeSmoothing edgeSmoothing() const { return mSmoothing; }
  WorldLighting& lighting() { return mLighting; }

 private:
  struct MeshBuffers {
    unsigned vertexArray = 0, vertexBuffer = 0, indexBuffer = 0;
    int indexCount = 0;
  };
  static MeshBuffers uploadMesh(const MeshData& data);
  MeshBuffers& meshFor(MeshShape shape, MeshDetail detail) {
    return mMeshes[static_cast<int>(detail)][static_cast<int>(shape)];
  }
  void renderCamera(const Camera& camera, int width, int height, bool clearColor);
  void drawSky(const Camera& camera, const glm::mat4& inverseViewProj, const glm::vec3& eye);
  // Binds the batch's variant, with this view's uniforms the first time it is used.
  void useMeshShader(const MeshBatch& batch);
  // `firsts`: where each batch starts in its buffer (instances, or faces for box faces).
  void drawMeshes(const std::vector<MeshBatch>& batches, const std::vector<size_t>& firsts, bool transparent);
  void drawInstances(const MeshBatch& batch, const MeshBuffers& mesh, size_t first);
  void drawBillboards();
  void drawText(const DrawList& list);
  void setAtmosphere(Shader& shader, const Camera& camera, const glm::vec3& eye);
  // What a depth map of the sun is drawn from: the light's projection, the map's size and the casters.
  void shadowKey(const glm::mat4& lightViewProj, const std::vector<MeshBatch>& casters, std::vector<std::uint8_t>& key) const;
  // Brings the sun's depth maps up to date with this frame's casters; the map to read.
  const ShadowMap* drawShadows(const glm::mat4& lightViewProj);
  // Casters are drawn into `map` between these, the map cleared first or starting from a copy of `base`.
  void beginCasters(ShadowMap& map, const ShadowMap* base, const glm::mat4& lightViewProj);
  void drawCasters(const std::vector<MeshBatch>& casters, const std::vector<size_t>& firsts);
  void endCasters();
  void stageInstances(const std::vector<MeshBatch>& batches, std::vector<size_t>& firsts);
  void uploadFaces();
  void pointInstances(size_t firstInstance);
  void uploadFontAtlas();

  bool mReady = false;
  std::array<Shader, kMaterialKindCount> mMeshShaders;  // one variant per material kind
  std::array<Shader, kMaterialKindCount> mFaceShaders;  // the same for box faces
  Shader mShadowShader, mShadowFaceShader, mSkyShader, mBillboardShader, mTextShader;
  std::array<std::array<MeshBuffers, kMeshShapeCount>, kMeshDetailCount> mMeshes;  // by detail, then shape
  unsigned mInstanceBuffer = 0;
  size_t mInstanceCapacity = 0, mBillboardCapacity = 0, mTextCapacity = 0;  // bytes of buffer storage
  unsigned mSkyArray = 0;
  unsigned mFaceArray = 0, mFaceBuffer = 0, mFaceIndexBuffer = 0;
  size_t mFaceCapacity = 0;       // bytes
  size_t mFaceIndexCapacity = 0;  // faces
  unsigned mBillboardArray = 0, mCornerBuffer = 0, mBillboardBuffer = 0;
  unsigned mTextArray = 0, mTextBuffer = 0;
  unsigned mFontTexture = 0;
  std::uint64_t mFontRevision = 0;  // the font atlas revision in mFontTexture
  ShadowMap mShadowMap;       // drawn last: the moving casters over a copy of the settled ones, or either alone
  ShadowMap mSettledShadows;  // the casters that stood still, kept from frame to frame
  WorldTarget mTarget;
  EdgeLinePass mEdgeLines;
  unsigned mDrawFramebuffer = 0;  // the world image's, or the window's
  float mWorldScale = 0.0f;
  EdgeSmoothing mSmoothing = EdgeSmoothing::None;
  int mMostSamples = 0;  // what the context offers for edge smoothing: 4, or 0
  bool mShadowsOn = true;
  float mShadowTexelWorld = 0.0f;
  // What each map was drawn from (see shadowKey), and this frame's casters.
  std::vector<std::uint8_t> mSettledShadowsKey, mShadowMapKey, mKey;
  std::uint64_t mSettledShadowsDrawn = 0;  // how many times mSettledShadows was drawn
  glm::mat4 mLastLightViewProj{0.0f};      // the sun's view of the last frame

  struct MeshFrame {
    const Camera* camera = nullptr;
    glm::vec3 eye{0.0f};
    glm::mat4 viewProj{1.0f}, lightViewProj{1.0f};
  } mMeshFrame;  // what the mesh shaders are told, for the view being drawn
  std::vector<const Shader*> mPreparedShaders;

  WorldLighting mLighting;
  DrawList mDrawList, mOverlayList;
  std::vector<MeshBatch> mViewBatches, mSettledBatches, mMovingBatches, mOverlayBatches;
  std::vector<MeshInstance> mStaging;
  std::vector<FaceVertex> mFaceStaging;
  std::vector<size_t> mSettledFirst, mMovingFirst, mViewFirst, mOverlayFirst;
  Stats mStats;
};
