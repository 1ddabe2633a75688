#pragma once
#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/RenderRegistry.h"

// Draws one of the built-in shapes with the object's transform. Settings:
// {"mesh": "Cube", "color": [r,g,b(,a)], "material": "Default", "emission": [r,g,b], "castShadows": true,
//  "overlay": false}. An overlay renderer is drawn over the interface (see Renderer::renderOverlay).
// "emission" sets "_EmissionColor" and switches "_EMISSION" on.
class MeshRenderer : public ComponentOf<MeshRenderer> {
 public:
  // How many world passes in a row have found the renderer where it was: the world pass's own note, never
  // saved, and a copy starts afresh.
  struct Stillness {
    Stillness() = default;
    Stillness(const Stillness&) {}
    Stillness& operator=(const Stillness&) { return *this; }
    glm::mat4 model{0.0f};
    int passes = 0;
  };

  static constexpr const char* kTypeName = "MeshRenderer";

  void configure(const nlohmann::json& settings) override;
  void onEnable() override { RenderRegistry<MeshRenderer>::add(*this); }
  void onDisable() override { RenderRegistry<MeshRenderer>::remove(*this); }
  ~MeshRenderer() override { RenderRegistry<MeshRenderer>::remove(*this); }

  MeshShape shape() const { return mShape; }
  void setShape(MeshShape shape) { mShape = shape; }
  // This renderer's own material; copies of the object get copies of it.
  Material& material() { return mMaterial; }
  const Material& material() const { return mMaterial; }
  bool castShadows() const { return mCastShadows; }
  bool overlay() const { return mOverlay; }
  void setOverlay(bool overlay) { mOverlay = overlay; }
  Stillness& stillness() const { return mStillness; }

 private:
  template <class T>
  friend class RenderRegistry;
  MeshShape mShape = MeshShape::Cube;
  Material mMaterial;
  bool mCastShadows = true;
  bool mOverlay = false;
  RenderRegistrySlot mRegistrySlot;
  mutable Stillness mStillness;
};
