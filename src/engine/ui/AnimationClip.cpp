/*
 * Turns template data into a clip and writes its values at a given time onto a tree of objects.
 * fromJson checks the data up front, so sample can count on known properties and curves with at
 * least one key. For each track sample finds the target by path, takes a value from the curve
 * (interpolated, or the last key reached for on/off properties) and gives it to apply, which sets
 * that one property. The clip holds no playback state; the time comes from the caller.
 */
#include "engine/ui/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace {
// Names must match exactly, and fromJson rejects a whole clip over one that is not listed. A new
// Property needs an entry here as well as a case in apply.
const std::pair<const char*, AnimationClip::Property> kProperties[] = {
    {"anchoredPosition.x", AnimationClip::Property::AnchoredX}, {"anchoredPosition.y", AnimationClip::Property::AnchoredY},
    {"localPosition.x", AnimationClip::Property::LocalX},       {"localPosition.y", AnimationClip::Property::LocalY},
    {"localPosition.z", AnimationClip::Property::LocalZ},       {"scale", AnimationClip::Property::Scale},
    {"scale.x", AnimationClip::Property::ScaleX},               {"scale.y", AnimationClip::Property::ScaleY},
    {"rotation", AnimationClip::Property::Rotation},            {"alpha", AnimationClip::Property::Alpha},
    {"color.r", AnimationClip::Property::ColorR},               {"color.g", AnimationClip::Property::ColorG},
    {"color.b", AnimationClip::Property::ColorB},               {"color.a", AnimationClip::Property::ColorA},
    {"active", AnimationClip::Property::Active},                {"enabled", AnimationClip::Property::Enabled},
};

// These two skip interpolation: between a key of 0 and a key of 1 a curve would cross 0.5 on the
// way and switch before the second key is reached.
bool isSwitch(AnimationClip::Property property) {
  return property == AnimationClip::Property::Active || property == AnimationClip::Property::Enabled;
}

// Switches hold the value of the last key reached.
float switchValue(const AnimationCurve& curve, float time) {
  const auto& keys = curve.keys();
  // Needs a curve with at least one key. The first value also serves times before the first key.
  // As the keys are sorted, the last match is the latest: with keys (0, 1) and (2, 0), time 1.9
  // gives 1 and time 2 gives 0.
  float value = keys.front().value;
  for (const auto& key : keys)
    if (key.time <= time) value = key.value;
  return value;
}

// Position and scale are read in full first, so that a single-axis case changes one component and
// writes the others back as they were.
void apply(GameObject& target, const AnimationClip::Track& track, float value) {
  using P = AnimationClip::Property;
  glm::vec3 local = target.localPosition();
  glm::vec3 scale = target.localScale();
  switch (track.property) {
    case P::AnchoredX:
    case P::AnchoredY:
      if (auto* rect = target.getComponent<RectTransform>()) {
        glm::vec2 position = rect->anchoredPosition();
        position[track.property == P::AnchoredX ? 0 : 1] = value;
        rect->setAnchoredPosition(position);
        return;
      }
      local[track.property == P::AnchoredX ? 0 : 1] = value;
      target.setLocalPosition(local);
      return;
    case P::LocalX:
    case P::LocalY:
    case P::LocalZ:
      // Counts on LocalX, LocalY and LocalZ standing side by side in the enum: LocalZ minus LocalX
      // is 2, the z component. Reordering them would move the wrong axis.
      local[static_cast<int>(track.property) - static_cast<int>(P::LocalX)] = value;
      target.setLocalPosition(local);
      return;
    case P::Scale:
      target.setLocalScale(glm::vec3(value));
      return;
    case P::ScaleX:
    case P::ScaleY:
      scale[track.property == P::ScaleX ? 0 : 1] = value;
      target.setLocalScale(scale);
      return;
    case P::Rotation: {
      glm::vec3 euler = target.localEulerAngles();
      euler.z = value;
      target.setLocalEulerAngles(euler);
      return;
    }
    case P::Alpha: {
      auto* group = target.getComponent<CanvasGroup>();
      // The added group stays on the object after the clip ends, with the last alpha written.
      if (!group) group = target.addComponent<CanvasGroup>();
      group->setAlpha(value);
      return;
    }
    case P::ColorR:
    case P::ColorG:
    case P::ColorB:
    case P::ColorA:
      if (auto* graphic = target.getComponent<Graphic>()) {
        glm::vec4 color = graphic->color();
        // Rests on the enum order of ColorR to ColorA in the same way: ColorB gives index 2.
        // Without a Graphic the track has no effect.
        color[static_cast<int>(track.property) - static_cast<int>(P::ColorR)] = value;
        graphic->setColor(color);
      }
      return;
    case P::Active:
      // Sampling runs each frame, so setActive is called just when the state really changes.
      if (target.activeSelf() != (value >= 0.5f)) target.setActive(value >= 0.5f);
      return;
    case P::Enabled:
      // Switches each component of that type on the object, not just the first; with no match
      // nothing happens.
      for (const auto& component : target.components())
        if (track.component == component->typeName()) component->setEnabled(value >= 0.5f);
      return;
  }
}
}  // namespace

std::shared_ptr<const AnimationClip> AnimationClip::fromJson(const std::string& name, const nlohmann::json& data,
                                                             const char* owner) {
  // A single bad track drops the whole clip, so a clip is not played with parts missing.
  auto reject = [&](const std::string& why) -> std::shared_ptr<const AnimationClip> {
    Log::write(owner, ": clip \"", name, "\" ignored: ", why);
    return nullptr;
  };
  if (!data.is_object()) return reject("expected an object");
  auto clip = std::make_shared<AnimationClip>();
  clip->mName = name;
  const auto length = data.find("length");
  if (length != data.end() && !length->is_number()) return reject("\"length\" is not a number");
  clip->mLength = length != data.end() ? length->get<float>() : 0.0f;
  const auto loop = data.find("loop");
  if (loop != data.end() && !loop->is_boolean()) return reject("\"loop\" is not true or false");
  clip->mLoop = loop != data.end() && loop->get<bool>();
  const auto tracks = data.find("tracks");
  if (tracks != data.end()) {
    if (!tracks->is_array()) return reject("\"tracks\" is not a list");
    for (const auto& entry : *tracks) {
      if (!entry.is_object()) return reject("a track is not an object");
      Track track;
      // Types are tested before the reads below, because the json library throws when a value is
      // asked for as the wrong type.
      if ((entry.contains("path") && !entry.at("path").is_string()) ||
          (entry.contains("component") && !entry.at("component").is_string()) ||
          !entry.contains("property") || !entry.at("property").is_string())
        return reject("a track's path, property and component are texts");
      track.path = entry.value("path", std::string());
      const std::string property = entry.at("property").get<std::string>();
      bool known = false;
      for (const auto& [propertyName, value] : kProperties)
        if (property == propertyName) {
          track.property = value;
          known = true;
        }
      if (!known) return reject("unknown property \"" + property + "\"");
      track.component = entry.value("component", std::string());
      if (track.property == Property::Enabled && track.component.empty())
        return reject("an \"enabled\" track needs a \"component\"");
      std::string error;
      // An empty error means that the "curve" entry was absent, as AnimationCurve::fromJson fills
      // it in when it fails.
      if (!entry.contains("curve") || !AnimationCurve::fromJson(entry.at("curve"), track.curve, &error))
        return reject("track \"" + track.path + "\" " + property + ": " + (error.empty() ? "no curve" : error));
      // The given length can be extended but not cut short: 1.0 with a curve ending at 1.5 becomes
      // 1.5, while 2.0 stays and holds the last values for the remaining half second.
      clip->mLength = std::max(clip->mLength, track.curve.duration());
      clip->mTracks.push_back(std::move(track));
    }
  }
  return clip;
}

void AnimationClip::sample(GameObject& root, float time) const {
  float t = std::max(time, 0.0f);
  // With length 2, time 5 wraps to 1 when looping and is held at 2 otherwise. A looping clip at
  // exactly 2 shows its first pose again. The length test keeps fmod from dividing by zero, which
  // would give NaN.
  if (mLoop && mLength > 0.0f) t = std::fmod(t, mLength);
  t = std::min(t, mLength);
  // Tracks apply in list order, so a later one wins where two set the same thing, such as "scale"
  // after "scale.x".
  for (const Track& track : mTracks) {
    // Looked up at each sample, so objects may come and go while the clip plays; a track whose
    // target is not found is skipped.
    GameObject* target = track.path.empty() ? &root : root.find(track.path);
    if (!target) continue;
    apply(*target, track, isSwitch(track.property) ? switchValue(track.curve, t) : track.curve.evaluate(t));
  }
}
