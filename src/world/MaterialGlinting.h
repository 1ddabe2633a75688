#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Scene.h"
#include "world/GlintPulse.h"

class Material;

// Pulses the emission of every leaf renderer under its object for at least a set time: the outline of a
// new site (timer 3 s, rate 1) and the flash of a finished station (one pulse with the defaults).
class MaterialGlinting : public ComponentOf<MaterialGlinting> {
 public:
  static constexpr const char* kTypeName = "MaterialGlinting";

  MaterialGlinting() = default;
  MaterialGlinting(const MaterialGlinting& other);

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
  std::string _keyword = "_EMISSION";
  std::string _colorName = "_EmissionColor";
  glm::vec4 color{1.0f};
  float minBrightness = 0.0f;
  float maxBrightness = 0.5f;
  float rate = 2.0f;
  GlintPulse mPulse;
  RoutineId _glinting = 0;
  bool mFinish = false;
  float mTimer = 0.0f;

 private:
  bool glintStep(bool first);
  void refreshMaterials();
};
