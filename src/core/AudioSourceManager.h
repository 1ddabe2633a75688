#pragma once

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/Assets.h"
#include "engine/Handle.h"

class AudioSource;
class GameObject;

// Background music and one-shot sound effects by short clip key. The music loops on one source whose pitch
// follows the pace of construction; every sound effect gets a source object of its own, discarded one per
// frame once finished. Nothing plays while the loading screen is up.
class AudioSourceManager {
 public:
  static AudioSourceManager* getInstance();
  // Drops the instance; the next getInstance() makes a fresh one (process-wide reset).
  static void resetInstance();

  // Clip key → packaged resource path.
  static const std::map<std::string, std::string> mAudioClipPath;

  // Loaded once per key; null for a key missing from the table or a clip that does not load.
  std::shared_ptr<const AudioClip> loadAudioClip(const std::string& name);
  // The audio source on that node, added when it has none.
  AudioSource* getTransformAudioSource(GameObject* transform);

  bool getBackgroundMusicMute() const { return mBackgroundMusicMute; }
  bool getSoundMute() const { return mSoundMute; }
  void setBackgroundMusicMute(bool mute);
  void setSoundMute(bool mute);

  void playBackgroundMusic(const std::string& name);
  // The object made for the sound, or null while loading or muted.
  GameObject* playSound(const std::string& name);
  // Once per frame, also while loading: clean-up, music restart and the music's pitch.
  void update();

  AudioSource* backgroundMusicAudioSource() const;
  size_t soundSourceCount() const;
  float soundVolume() const { return mSoundVolume; }
  nlohmann::json dumpState() const;

 private:
  AudioSourceManager() = default;
  // Volumes and the pitch the music heads for this frame.
  float followConstruction();

  static inline std::mutex mLocker;
  static inline AudioSourceManager* mInstance = nullptr;

  std::map<std::string, std::shared_ptr<const AudioClip>> mAudioClips;
  // A sound object that leaves the scene some other way (a scene cleared, say) reads null here.
  Handle<AudioSource> mBackgroundMusicAudioSource;
  std::deque<Handle<AudioSource>> mAudioSource;
  bool mBackgroundMusicMute = false;
  bool mSoundMute = false;
  float mBackgroundMusicVolume = 1.0f;
  float mSoundVolume = 0.8f;
};
