/*
 * Builds keyframed curves and evaluates them. fromJson checks template data and passes plain
 * number lists to fromPoints, which sorts the keys and works out the tangents not given. That lets
 * evaluate use one polynomial for Smooth and Linear alike, with just Step handled apart. Both the
 * constructor and fromPoints sort by time, which the search in evaluate and the result of duration
 * depend on.
 */
#include "engine/ui/AnimationCurve.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

// Takes tangents as they are, unlike fromPoints: keys left at zero tangents give a curve that is
// flat at each key, even in Linear mode. The stable sort keeps keys of equal time in the order
// given.
AnimationCurve::AnimationCurve(std::vector<Keyframe> keys, Mode mode) : mKeys(std::move(keys)), mMode(mode) {
  std::stable_sort(mKeys.begin(), mKeys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::fromPoints(const std::vector<std::vector<float>>& points, Mode mode) {
  std::vector<Keyframe> keys;
  std::vector<bool> hasTangents;
  for (const auto& point : points) {
    // Reads two numbers without a check, so each point must have at least that many; fromJson
    // makes sure of it.
    Keyframe key{point[0], point[1], 0.0f, 0.0f};
    if (point.size() >= 4) {
      key.inTangent = point[2];
      key.outTangent = point[3];
    }
    keys.push_back(key);
    hasTangents.push_back(point.size() >= 4);
  }
  // Sorts indexes rather than keys, so that each key's "has tangents" flag moves along with it.
  std::vector<size_t> order(keys.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return keys[a].time < keys[b].time; });
  std::vector<Keyframe> sorted;
  std::vector<bool> given;
  for (size_t i : order) {
    sorted.push_back(keys[i]);
    given.push_back(hasTangents[i]);
  }
  auto slope = [&](size_t a, size_t b) {
    const float span = sorted[b].time - sorted[a].time;
    // Two keys at the same time form a jump; a slope of 0 avoids dividing by zero there.
    return span > 0.0f ? (sorted[b].value - sorted[a].value) / span : 0.0f;
  };
  for (size_t i = 0; i < sorted.size(); ++i) {
    if (given[i]) continue;
    // Both ends of a segment get that segment's own slope, which makes the cubic a straight line.
    // Keys with given tangents were skipped above, so they can still bend a Linear curve.
    if (mode == Mode::Linear) {
      sorted[i].inTangent = i > 0 ? slope(i - 1, i) : 0.0f;
      sorted[i].outTangent = i + 1 < sorted.size() ? slope(i, i + 1) : 0.0f;
    } else if (mode == Mode::Smooth && i > 0 && i + 1 < sorted.size()) {
      // For keys (0, 0), (1, 2) and (2, 2) the middle tangent is (2 - 0) / 2 = 1. The first and
      // last key keep their zero tangents.
      sorted[i].inTangent = sorted[i].outTangent = slope(i - 1, i + 1);
    }
  }
  AnimationCurve curve;
  curve.mKeys = std::move(sorted);
  curve.mMode = mode;
  return curve;
}

bool AnimationCurve::fromJson(const nlohmann::json& data, AnimationCurve& curve, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  // Also the mode of a bare list, which has no place to name one.
  Mode mode = Mode::Smooth;
  const nlohmann::json* keys = &data;
  if (data.is_object()) {
    if (data.contains("mode") && !data.at("mode").is_string()) return fail("curve mode is not a text");
    const std::string modeName = data.value("mode", std::string("Smooth"));
    if (modeName == "Linear")
      mode = Mode::Linear;
    else if (modeName == "Step")
      mode = Mode::Step;
    else if (modeName != "Smooth")
      return fail("unknown curve mode \"" + modeName + "\"");
    if (!data.contains("keys")) return fail("curve without \"keys\"");
    keys = &data.at("keys");
  }
  if (!keys->is_array() || keys->empty()) return fail("curve keys must be a non-empty list");
  std::vector<std::vector<float>> points;
  for (const auto& key : *keys) {
    if (!key.is_array() || (key.size() != 2 && key.size() != 4)) return fail("a key is [t, v] or [t, v, in, out]");
    std::vector<float> point;
    for (const auto& number : key) {
      if (!number.is_number()) return fail("a key holds numbers only");
      point.push_back(number.get<float>());
    }
    points.push_back(std::move(point));
  }
  // The output is written only here, so a failed read leaves the caller's curve unchanged.
  curve = fromPoints(points, mode);
  return true;
}

float AnimationCurve::evaluate(float time) const {
  if (mKeys.empty()) return 0.0f;
  if (time <= mKeys.front().time) return mKeys.front().value;
  if (time >= mKeys.back().time) return mKeys.back().value;
  // The two returns above leave a time strictly between the end keys, so the search finds a key
  // that is neither the first nor past the last, and next - 1 is valid.
  const auto next = std::upper_bound(mKeys.begin(), mKeys.end(), time,
                                     [](float t, const Keyframe& key) { return t < key.time; });
  const Keyframe& b = *next;
  const Keyframe& a = *(next - 1);
  if (mMode == Mode::Step) return a.value;
  const float span = b.time - a.time;
  if (span <= 0.0f) return b.value;
  const float s = (time - a.time) / span;
  const float s2 = s * s, s3 = s2 * s;
  // Tangents are in value per second and the polynomial runs from 0 to 1, hence the factor span.
  // With flat tangents from (0, 0) to (2, 10), time 0.5 gives s = 0.25 and a value of 1.5625,
  // where a straight line would give 2.5.
  return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * span * a.outTangent + (-2 * s3 + 3 * s2) * b.value +
         (s3 - s2) * span * b.inTangent;
}
