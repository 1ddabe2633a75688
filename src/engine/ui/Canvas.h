#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/ui/RectTransform.h"

class Camera;
class GameObject;

// The root of an interface: laid out at a reference resolution scaled to the window so that the heights
// match, and seen by an orthographic interface camera on which the screen is kWorldHeight units tall with
// its centre at the origin. World positions of widgets are in these canvas units; so are the speeds of
// things that fly across the canvas.
// Settings: {"referenceResolution": [w, h], "sortingOrder": n}.
class Canvas : public ComponentOf<Canvas> {
 public:
  static constexpr const char* kTypeName = "Canvas";
  static constexpr float kWorldHeight = 10.0f;

  Canvas();
  Canvas(const Canvas& other);
  ~Canvas() override;

  void configure(const nlohmann::json& settings) override;
  void awake() override;
  void onEnable() override;
  void onDisable() override;

  // Live, enabled canvases, lowest sorting order first (drawn first, under the others).
  static std::vector<Canvas*> all();

  glm::vec2 referenceResolution() const { return mReferenceResolution; }
  int sortingOrder() const { return mSortingOrder; }
  // The canvas rectangle in reference units, centred on the origin: the reference height, and the width
  // that keeps the window's aspect.
  UiRect rect() const;
  // Screen pixels per reference unit.
  float scaleFactor() const;
  // Canvas world units per reference unit, and back.
  float worldPerReference() const;
  float referenceToWorld(float referenceUnits) const { return referenceUnits * worldPerReference(); }
  float worldToReference(float worldUnits) const { return worldUnits / worldPerReference(); }
  // Canvas world units per screen pixel.
  static float worldPerPixel();

  // Screen pixels from the bottom-left corner <-> canvas world (z = 0).
  static glm::vec3 screenToWorldPoint(const glm::vec2& screen);
  static glm::vec2 worldToScreenPoint(const glm::vec3& world);

  // The orthographic camera that sees the canvas (orthographic size kWorldHeight / 2). It lives outside
  // the scene, so the world renderer never draws through it.
  Camera& camera() const;

  // Puts the root at the canvas origin with the reference-to-world scale, then lays out every rectangle
  // below it, parents before children; that last part only when something it reads has changed since a
  // pass that changed nothing (a pass that did change something is followed by another one).
  void layout();

 private:
  void layoutNode(GameObject& node);

  bool mSettled = false;  // the last pass changed nothing, at mSettledVersion and mSettledScreen
  std::uint64_t mSettledVersion = 0;
  glm::ivec2 mSettledScreen{0};

  glm::vec2 mReferenceResolution{1080.0f, 1920.0f};
  int mSortingOrder = 0;
  std::unique_ptr<GameObject> mCameraObject;
};
