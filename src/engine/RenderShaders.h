#pragma once

// GLSL bodies of the world renderer; Gl::shaderHeader() goes in front of each.
namespace RenderShaders {
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kBillboardVertex;
extern const char* const kBillboardFragment;
extern const char* const kTextVertex;
extern const char* const kTextFragment;
// The world image laid over the window (WorldTarget).
extern const char* const kPresentVertex;
extern const char* const kPresentFragment;
}  // namespace RenderShaders
