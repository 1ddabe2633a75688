/*
 * Starts a scene routine that steps a colour pulse and writes the colour to the materials of the
 * leaf renderers below the object. The routine never ends by itself; update counts mTimer down and
 * stops it once a pulse has completed and the time is used up. The material list is a cache tied
 * to the object and its tree version, and it is brought up to date before materials are switched
 * or coloured.
 */
#include "world/MaterialGlinting.h"

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/MeshRenderer.h"
#include "engine/RenderSettings.h"
#include "engine/Time.h"

void MaterialGlinting::configure(const nlohmann::json& settings) {
  configureGlint(settings, kTypeName);
  mTimer = RenderSettings::number(settings, "mTimer", mTimer, kTypeName);
}

void MaterialGlinting::start() {
  getChild(*gameObject());
  StartGlinting();
}

// Appends without clearing, so callers that want a fresh list empty it first. An object with
// children is only descended into: its own renderer is skipped, and so is one on the starting
// object.
void MaterialGlinting::getChild(GameObject& tf) {
  for (const auto& child : tf.children()) {
    if (child->childCount() > 0) {
      getChild(*child);
    } else if (auto* renderer = child->getComponent<MeshRenderer>()) {
      mMaterialList.push_back(&renderer->material());
    }
  }
}

// Children may come and go while the glint runs, so the list is gathered again when the subtree has changed.
void MaterialGlinting::refreshMaterials() {
  const GameObject* self = gameObject();
  if (self && self == mGatheredFrom && self->treeVersion() == mGatheredVersion) return;
  mMaterialList.clear();
  mGatheredFrom = self;
  if (!self) return;
  getChild(*gameObject());
  mGatheredVersion = self->treeVersion();
}

bool MaterialGlinting::isFinish() const {
  const bool running = _glinting && gameObject() && gameObject()->scene() &&
                       gameObject()->scene()->isRoutineRunning(_glinting);
  return !running && mFinish && mTimer <= 0.0f;
}

void MaterialGlinting::StartGlinting() {
  refreshMaterials();
  for (Material* material : mMaterialList) material->enableKeyword(_keyword);
  Scene* scene = gameObject() ? gameObject()->scene() : nullptr;
  if (!scene) return;
  // An earlier routine is stopped first, otherwise two would write to the same materials.
  if (_glinting) scene->stopRoutine(_glinting);
  // The lambda holds its own copy of this flag and is mutable, so the pulse is begun on the
  // routine's first step only.
  bool first = true;
  _glinting = scene->startRoutine(*this, [this, first]() mutable {
    const bool more = glintStep(first);
    first = false;
    return more;
  });
}

bool MaterialGlinting::glintStep(bool first) {
  if (first) mPulse.begin(color, minBrightness, maxBrightness);
  // A completed pulse only sets the flag and the pulsing goes on: with a 3 s timer and a pulse
  // that ends after 2 s, the glint runs for about another second.
  if (mPulse.step(Time::deltaTime(), rate, minBrightness, maxBrightness)) mFinish = true;
  refreshMaterials();
  for (Material* material : mMaterialList) material->setColor(_colorName, mPulse.color());
  return true;
}

void MaterialGlinting::update() {
  Scene* scene = gameObject()->scene();
  if (!_glinting || !scene || !scene->isRoutineRunning(_glinting)) return;
  // Checked before the countdown, so the frame that brings the timer to zero still glints and a
  // later update stops it.
  if (mFinish && mTimer <= 0.0f)
    StopGlinting();
  else if (mTimer > 0.0f)
    mTimer -= Time::deltaTime();
}

void MaterialGlinting::StopGlinting() {
  refreshMaterials();
  for (Material* material : mMaterialList) material->disableKeyword(_keyword);
  if (Scene* scene = gameObject() ? gameObject()->scene() : nullptr; scene && _glinting) scene->stopRoutine(_glinting);
}
