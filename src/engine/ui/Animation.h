#pragma once
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/ui/AnimationClip.h"

// A clip player: holds named clips and plays one at a time, with a queue of clips to follow. A clip that
// does not loop stops at its last pose. Disabled, it holds still.
// Settings: {"clips": {"name": clip data, ...}, "clip": default name, "playAutomatically": bool}.
class Animation : public ComponentOf<Animation> {
 public:
  static constexpr const char* kTypeName = "Animation";

  void configure(const nlohmann::json& settings) override;
  void start() override;
  void update() override;

  // From the start; an empty name plays the default clip. False (logged) for an unknown clip.
  bool play(const std::string& name = {});
  // After the clips already playing or queued; at once when nothing plays.
  bool playQueued(const std::string& name);
  void stop();
  bool isPlaying() const { return !mPlaying.empty(); }
  bool isPlaying(const std::string& name) const { return mPlaying == name; }
  bool hasClip(const std::string& name) const { return mClips.count(name) > 0; }
  float time() const { return mTime; }
  void advance(float seconds);

 private:
  const AnimationClip* find(const std::string& name) const;

  std::map<std::string, std::shared_ptr<const AnimationClip>> mClips;
  std::string mDefaultClip;
  bool mPlayAutomatically = false;
  std::string mPlaying;
  std::deque<std::string> mQueue;
  float mTime = 0.0f;
};
