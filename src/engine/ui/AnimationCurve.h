#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

// A value over time through keyframes, cubic Hermite between them; before the first key and after the last
// the end values hold.
class AnimationCurve {
 public:
  struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
  };
  enum class Mode {
    Smooth,  // keys without tangents get the slope between their neighbours (flat at the ends)
    Linear,  // straight segments
    Step,    // each key's value holds until the next key
  };

  AnimationCurve() = default;
  AnimationCurve(std::vector<Keyframe> keys, Mode mode = Mode::Smooth);
  // From template data: [[t, v], [t, v, inTangent, outTangent], ...] or
  // {"keys": [...], "mode": "Smooth" | "Linear" | "Step"}. False (with `error` set) for anything else.
  static bool fromJson(const nlohmann::json& data, AnimationCurve& curve, std::string* error);
  // Keys sorted by time; tangents not given are filled in by the mode.
  static AnimationCurve fromPoints(const std::vector<std::vector<float>>& points, Mode mode);

  float evaluate(float time) const;
  const std::vector<Keyframe>& keys() const { return mKeys; }
  float duration() const { return mKeys.empty() ? 0.0f : mKeys.back().time; }
  Mode mode() const { return mMode; }

 private:
  std::vector<Keyframe> mKeys;
  Mode mMode = Mode::Smooth;
};
