#pragma once
#include <memory>

#include "engine/Component.h"

class AudioClip;

// Plays a clip. Playback time runs in game time at the source's pitch, so isPlaying() ends with the clip
// (unless looping) whether or not a sound device is open; with one, the sound is heard as well.
// Settings: {"clip": "Audio/name", "loop": false, "volume": 1, "pitch": 1, "mute": false, "playOnAwake": false}.
class AudioSource : public ComponentOf<AudioSource> {
 public:
  static constexpr const char* kTypeName = "AudioSource";

  AudioSource() = default;
  AudioSource(const AudioSource& other);
  ~AudioSource() override;

  void configure(const nlohmann::json& settings) override;
  void awake() override;
  void update() override;
  void onDisable() override { stop(); }

  const std::shared_ptr<const AudioClip>& clip() const { return mClip; }
  void setClip(std::shared_ptr<const AudioClip> clip);
  bool loop() const { return mLoop; }
  void setLoop(bool loop);
  float volume() const { return mVolume; }
  void setVolume(float volume);
  float pitch() const { return mPitch; }
  void setPitch(float pitch);
  bool mute() const { return mMute; }
  void setMute(bool mute);

  // From the start of the clip; nothing happens without a clip.
  void play();
  void stop();
  bool isPlaying() const { return mPlaying; }
  // Seconds into the clip.
  double time() const { return mTime; }
  // Advances the playback clock; update() calls it with the frame time.
  void advance(float seconds);

 private:
  bool voiceLive() const;
  void releaseVoice();
  void applyGain();

  std::shared_ptr<const AudioClip> mClip;
  bool mLoop = false;
  float mVolume = 1.0f;
  float mPitch = 1.0f;
  bool mMute = false;
  bool mPlayOnAwake = false;
  bool mPlaying = false;
  double mTime = 0.0;
  unsigned mVoice = 0;  // OpenAL source while the device plays this
};
