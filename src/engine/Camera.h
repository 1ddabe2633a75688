#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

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
  // The view and its inverse, kept with the placement they were made from: the game asks for them for every
  // flying coin every frame, and the camera seldom moves. Compared bit for bit, so what they answer is what
  // computing them again would.
  struct ViewMemo {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::mat4 view{1.0f};
    glm::mat4 inverse{1.0f};
    bool made = false;
    bool inverseMade = false;
  };
  const ViewMemo& view() const;

  mutable ViewMemo mView;
  RenderRegistrySlot mRegistrySlot;
};
