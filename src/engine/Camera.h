#pragma once
#include <glm/glm.hpp>

#include "engine/Component.h"
#include "engine/RenderRegistry.h"

// A view into the scene. Viewport coordinates run 0..1 from the bottom-left corner; screen coordinates
// are pixels from the bottom-left; a point's z is its distance along the camera's forward axis.
class Camera : public ComponentOf<Camera> {
 public:
  static constexpr const char* kTypeName = "Camera";

  // The first enabled camera tagged "MainCamera".
  static Camera* main();

  void configure(const nlohmann::json& settings) override;
  void onEnable() override { RenderRegistry<Camera>::add(*this); }
  void onDisable() override { RenderRegistry<Camera>::remove(*this); }
  ~Camera() override { RenderRegistry<Camera>::remove(*this); }

  float fieldOfView = 40.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;  // half the view height in world units
  glm::vec4 backgroundColor{0.55f, 0.78f, 0.95f, 1.0f};
  int depth = 0;  // cameras draw in increasing depth

  float aspect() const;
  glm::mat4 viewMatrix() const;
  glm::mat4 projectionMatrix() const;
  glm::vec3 worldToViewportPoint(const glm::vec3& world) const;
  glm::vec3 worldToScreenPoint(const glm::vec3& world) const;
  glm::vec3 viewportToWorldPoint(const glm::vec3& viewport) const;
  glm::vec3 screenToWorldPoint(const glm::vec3& screen) const;

 private:
  template <class T>
  friend class RenderRegistry;
  RenderRegistrySlot mRegistrySlot;
};
