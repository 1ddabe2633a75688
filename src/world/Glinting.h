#pragma once
#include "engine/Scene.h"
#include "world/GlintComponent.h"

class Material;
class MeshRenderer;

// Pulses the emission of its own object's renderer until stopped (lamps, the balloon's flame).
class Glinting : public ComponentOf<Glinting, GlintComponent> {
 public:
  static constexpr const char* kTypeName = "Glinting";

  Glinting() : ComponentOf<Glinting, GlintComponent>(1.0f) {}
  // A copy of the settings, not of the running glint.
  Glinting(const Glinting& other) : ComponentOf<Glinting, GlintComponent>(other), _autoStart(other._autoStart) {}

  // The scene settings, checked as the editor checks them (bad values are reset with a log line).
  void configure(const nlohmann::json& settings) override;
  void start() override;

  void StartGlinting();
  void StopGlinting();
  bool isGlinting() const;

  bool _autoStart = true;
  MeshRenderer* _renderer = nullptr;
  RoutineId _glinting = 0;

 private:
  void validateSettings();
  Material* material();
};
