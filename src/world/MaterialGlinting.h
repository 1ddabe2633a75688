#pragma once
#include <cstdint>
#include <vector>

#include "engine/Scene.h"
#include "world/GlintComponent.h"

class Material;

// Pulses the emission of every leaf renderer under its object for at least a set time: the outline of a
// new site (timer 3 s, rate 1) and the flash of a finished station (one pulse with the defaults).
class MaterialGlinting : public ComponentOf<MaterialGlinting, GlintComponent> {
 public:
  static constexpr const char* kTypeName = "MaterialGlinting";

  MaterialGlinting() : ComponentOf<MaterialGlinting, GlintComponent>(2.0f) {}
  // A copy of the settings, not of the running glint or its materials.
  MaterialGlinting(const MaterialGlinting& other)
      : ComponentOf<MaterialGlinting, GlintComponent>(other), mTimer(other.mTimer) {}

  void configure(const nlohmann::json& settings) override;
  void start() override;
  void update() override;

  void setTimer(float timer) { mTimer = timer; }
  void setRate(float r) { rate = r; }
  // The glint has stopped after at least one whole pulse and its minimum time.
  bool isFinish() const;
  void StartGlinting();
  void StopGlinting();
  // Collects into mMaterialList the materials of the leaf renderers under `tf`, depth first in child order.
  void getChild(GameObject& tf);

  std::vector<Material*> mMaterialList;
  RoutineId _glinting = 0;
  bool mFinish = false;
  float mTimer = 0.0f;

 private:
  bool glintStep(bool first);
  void refreshMaterials();

  // The subtree that mMaterialList was gathered from, as it stood then.
  const GameObject* mGatheredFrom = nullptr;
  std::uint64_t mGatheredVersion = 0;
};
