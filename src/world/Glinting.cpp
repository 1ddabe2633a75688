/*
 * Makes a material glow in pulses by running a scene routine that steps the shared pulse and
 * writes its colour. configure() reads and corrects the settings, start() begins the glow if asked
 * to, and StartGlinting() and StopGlinting() switch the material keyword together with the
 * routine. The material is fetched again at every use, and a missing renderer just skips the
 * write.
 */
#include "world/Glinting.h"

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/MeshRenderer.h"
#include "engine/Time.h"

void Glinting::configure(const nlohmann::json& settings) {
  configureGlint(settings, kTypeName);
  if (const auto flag = settings.find("_autoStart"); flag != settings.end() && flag->is_boolean())
    _autoStart = flag->get<bool>();
  validateSettings();
}

void Glinting::validateSettings() {
  if (minBrightness < 0.0f || minBrightness > 1.0f) {
    minBrightness = 0.0f;
    Log::write("最低亮度超出取值范围[0, 1]，已重置为0。");
  }
  if (maxBrightness < 0.0f || maxBrightness > 1.0f) {
    maxBrightness = 1.0f;
    Log::write("最高亮度超出取值范围[0, 1]，已重置为1。");
  }
  // Has to follow the two range checks, as they can create this case: lowest 1 and highest 5
  // become 1 and 1, then 0 and 1.
  if (maxBrightness <= minBrightness) {
    minBrightness = 0.0f;
    maxBrightness = 1.0f;
    Log::write("最低亮度[MinBrightness]必须低于最高亮度[MaxBrightness]，已分别重置为0/1！");
  }
  if (rate < 0.2f || rate > 30.0f) {
    rate = 1.0f;
    Log::write("闪烁频率超出取值范围[0.2, 30.0]，已重置为1.0。");
  }
  // Refreshes span, hue and saturation but not the current brightness, so a running pulse takes on
  // new settings without a jump back to the start.
  mPulse.deltaBrightness = maxBrightness - minBrightness;
  const glm::vec3 hsv = rgbToHsv(glm::vec3(color));
  mPulse.h = hsv.x;
  mPulse.s = hsv.y;
}

void Glinting::start() {
  _renderer = gameObject()->getComponent<MeshRenderer>();
  if (_autoStart) StartGlinting();
}

// Looked up again each time: the renderer may have been removed.
Material* Glinting::material() {
  _renderer = gameObject() ? gameObject()->getComponent<MeshRenderer>() : nullptr;
  return _renderer ? &_renderer->material() : nullptr;
}

bool Glinting::isGlinting() const {
  // The handle stays set after a stop, so only the scene can tell whether the routine still runs.
  return _glinting && gameObject() && gameObject()->scene() && gameObject()->scene()->isRoutineRunning(_glinting);
}

void Glinting::StartGlinting() {
  if (Material* m = material()) m->enableKeyword(_keyword);
  Scene* scene = gameObject() ? gameObject()->scene() : nullptr;
  if (!scene) return;
  // Two routines would both step the one mPulse and double its speed, so the old one goes first.
  if (_glinting) scene->stopRoutine(_glinting);
  bool first = true;
  _glinting = scene->startRoutine(*this, [this, first]() mutable {
    // The pulse begins on the routine's first run, with the settings as they are then, and each
    // StartGlinting() call gets its own fresh flag.
    if (first) mPulse.begin(color, minBrightness, maxBrightness);
    first = false;
    mPulse.step(Time::deltaTime(), rate, minBrightness, maxBrightness);
    if (Material* m = material()) m->setColor(_colorName, mPulse.color());
    return true;
  });
}

void Glinting::StopGlinting() {
  // Only the keyword is switched off; the material keeps the last colour written.
  if (Material* m = material()) m->disableKeyword(_keyword);
  if (Scene* scene = gameObject() ? gameObject()->scene() : nullptr; scene && _glinting) scene->stopRoutine(_glinting);
}
