#pragma once
#include <glm/glm.hpp>
#include <string>

#include "engine/Component.h"
#include "engine/Scene.h"
#include "world/GlintPulse.h"

class Material;
class MeshRenderer;

// Pulses the emission of its own object's renderer until stopped (lamps, the balloon's flame).
class Glinting : public ComponentOf<Glinting> {
 public:
  static constexpr const char* kTypeName = "Glinting";

  Glinting() = default;
  Glinting(const Glinting& other);

  // The scene settings, checked as the editor checks them (bad values are reset with a log line).
  void configure(const nlohmann::json& settings) override;
  void start() override;

  void StartGlinting();
  void StopGlinting();
  bool isGlinting() const;

  glm::vec4 color{1.0f};
  float minBrightness = 0.0f;
  float maxBrightness = 0.5f;
  float rate = 1.0f;
  bool _autoStart = true;
  GlintPulse mPulse;
  MeshRenderer* _renderer = nullptr;
  std::string _keyword = "_EMISSION";
  std::string _colorName = "_EmissionColor";
  RoutineId _glinting = 0;

 private:
  void validateSettings();
  Material* material();
};
