/*
 * Plays one named clip at a time on its game object. update passes the frame time to advance,
 * which moves mTime on, samples the clip and, at its end, hands over to the first queued name. An
 * empty mPlaying means that nothing plays; stop and the end of a clip both rely on it.
 */
#include "engine/ui/Animation.h"

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/UiSettings.h"

void Animation::configure(const nlohmann::json& settings) {
  if (const auto clips = settings.find("clips"); clips != settings.end()) {
    if (!clips->is_object()) {
      Log::write(kTypeName, ": \"clips\" is not an object of named clips");
    } else {
      // A clip that cannot be read is logged by fromJson and left out, without losing the others.
      for (const auto& [name, data] : clips->items())
        if (auto clip = AnimationClip::fromJson(name, data, kTypeName)) mClips[name] = std::move(clip);
    }
  }
  // With no "clip" setting the first name in sorted order becomes the default, as mClips is a
  // sorted map.
  mDefaultClip = UiSettings::text(settings, "clip", mClips.empty() ? std::string() : mClips.begin()->first, kTypeName);
  mPlayAutomatically = UiSettings::flag(settings, "playAutomatically", mPlayAutomatically, kTypeName);
}

void Animation::start() {
  // A clip started before start() runs is not restarted.
  if (mPlayAutomatically && !isPlaying()) play();
}

void Animation::update() { advance(Time::deltaTime()); }

const AnimationClip* Animation::find(const std::string& name) const {
  const auto found = mClips.find(name);
  return found == mClips.end() ? nullptr : found->second.get();
}

bool Animation::play(const std::string& name) {
  const std::string clipName = name.empty() ? mDefaultClip : name;
  const AnimationClip* clip = find(clipName);
  if (!clip) {
    Log::write("Animation: no clip \"", clipName, "\" on ", gameObject() ? gameObject()->name() : std::string("?"));
    return false;
  }
  // Starting a clip directly drops whatever was queued.
  mQueue.clear();
  mPlaying = clipName;
  mTime = 0.0f;
  // Shows the first pose at once rather than at the next update.
  if (gameObject()) clip->sample(*gameObject(), 0.0f);
  return true;
}

bool Animation::playQueued(const std::string& name) {
  if (!find(name)) {
    Log::write("Animation: no clip \"", name, "\" on ", gameObject() ? gameObject()->name() : std::string("?"));
    return false;
  }
  if (!isPlaying()) return play(name);
  mQueue.push_back(name);
  return true;
}

void Animation::stop() {
  mPlaying.clear();
  mQueue.clear();
  mTime = 0.0f;
}

void Animation::advance(float seconds) {
  const AnimationClip* clip = find(mPlaying);
  if (!clip || !gameObject()) return;
  mTime += seconds;
  // A looping clip returns here each time, so it does not reach the queue. mTime keeps growing,
  // and sample wraps it.
  if (clip->loop() || mTime < clip->length()) {
    clip->sample(*gameObject(), mTime);
    return;
  }
  // The time past the end goes to the next clip, so a chain does not drift: length 1.0 reached at
  // 1.03 starts the next one at 0.03.
  const float overshoot = mTime - clip->length();
  // The exact end pose is applied before the hand-over, so properties the next clip does not touch
  // rest at their final values.
  clip->sample(*gameObject(), clip->length());
  mPlaying.clear();
  mTime = 0.0f;
  if (!mQueue.empty()) {
    // Copied, because pop_front destroys the string that front refers to.
    const std::string next = mQueue.front();
    mQueue.pop_front();
    mPlaying = next;
    mTime = overshoot;
    if (const AnimationClip* nextClip = find(next)) nextClip->sample(*gameObject(), mTime);
  }
}
