#pragma once
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/ui/AnimationCurve.h"

class GameObject;

// Keyframed changes to objects below (or at) the animated object, data from a template:
// {"length": seconds, "loop": bool, "tracks": [{"path": "Top/Gold" ("" the object itself),
//   "property": ..., "component": type name (for "enabled"), "curve": curve data}]}.
// Properties: "anchoredPosition.x" / ".y" (rectangle, or local position without one), "localPosition.x" /
// ".y" / ".z", "scale" (all axes), "scale.x" / ".y", "rotation" (degrees about z), "alpha" (the subtree's
// CanvasGroup, added when missing), "color.r" / ".g" / ".b" / ".a" (the object's first graphic), "active"
// and "enabled" (on from 0.5, held from key to key).
class AnimationClip {
 public:
  enum class Property {
    AnchoredX, AnchoredY, LocalX, LocalY, LocalZ, Scale, ScaleX, ScaleY, Rotation, Alpha,
    ColorR, ColorG, ColorB, ColorA, Active, Enabled
  };
  struct Track {
    std::string path;
    Property property = Property::Active;
    std::string component;
    AnimationCurve curve;
  };

  // Null, with a log line naming `owner` and the clip, when the data are not a clip.
  static std::shared_ptr<const AnimationClip> fromJson(const std::string& name, const nlohmann::json& data,
                                                       const char* owner);

  const std::string& name() const { return mName; }
  // At least the last key of any track.
  float length() const { return mLength; }
  bool loop() const { return mLoop; }
  const std::vector<Track>& tracks() const { return mTracks; }

  // Applies every track at `time` seconds (wrapped when looping, else held within 0..length).
  void sample(GameObject& root, float time) const;

 private:
  std::string mName;
  float mLength = 0.0f;
  bool mLoop = false;
  std::vector<Track> mTracks;
};
