/*
 * Plays one looping music source and any number of one-shot sounds, each on a scene object of its
 * own. playBackgroundMusic() and playSound() set sources up with cached clips, and update() then
 * starts music that was held back, removes finished sounds and bends the music's pitch to follow
 * building and speed-ups. The mute settings and GameFlags decide whether anything starts.
 * followConstruction() also changes the volume that later sounds are given.
 */
#include "core/AudioSourceManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "core/GameFlags.h"
#include "engine/AudioSource.h"
#include "engine/Dump.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace {
constexpr float kRestPitch = 0.9f;
constexpr float kBusyPitch = 1.5f;
constexpr float kRushPitch = 2.0f;
constexpr float kQuietVolume = 0.8f;
constexpr float kFullVolume = 1.0f;

// Each key doubles as the file name: "BGM1" maps to "Audio/BGM1".
std::map<std::string, std::string> clipTable() {
  std::map<std::string, std::string> table;
  for (const char* key : {"BGM1", "build_over", "BuildLiquid", "BuildMetal", "BuildStone", "BuildWood", "SmashHard",
                          "SmashMiddle", "SmashSoft", "SmashWater", "train_move", "train_whistle", "ui_button1",
                          "ui_button2", "ui_button3", "ui_gacha", "ui_getbox", "ui_teacher", "ui_unlock",
                          "ui_wait_time", "ui_window"})
    table.emplace(key, std::string("Audio/") + key);
  return table;
}

// A straight step towards the target, stopping on it.
float stepTowards(float value, float target, float step) {
  // From 1.0 towards 0.9 with a step of 0.3 the result is 0.9, not 0.7.
  return value > target ? std::max(value - step, target) : std::min(value + step, target);
}
}  // namespace

const std::map<std::string, std::string> AudioSourceManager::mAudioClipPath = clipTable();

AudioSourceManager* AudioSourceManager::getInstance() {
  std::lock_guard<std::mutex> lock(mLocker);
  if (!mInstance) {
    mInstance = new AudioSourceManager();
    Dump::addSection("AudioSourceManager", [] { return mInstance->dumpState(); });
  }
  return mInstance;
}

void AudioSourceManager::resetInstance() {
  std::lock_guard<std::mutex> lock(mLocker);
  // Pointers from getInstance() die here; the next call to it builds a new manager with its
  // settings back at their defaults.
  delete mInstance;
  mInstance = nullptr;
}

std::shared_ptr<const AudioClip> AudioSourceManager::loadAudioClip(const std::string& name) {
  if (const auto loaded = mAudioClips.find(name); loaded != mAudioClips.end()) return loaded->second;
  const auto path = mAudioClipPath.find(name);
  if (path == mAudioClipPath.end()) return nullptr;
  auto clip = Resources::loadAudioClip(path->second);
  if (!clip) {
    Log::write("AudioSourceManager: cannot load clip ", name, " from ", path->second);
    return nullptr;
  }
  // Only loaded clips are cached, so one that failed is tried, and logged, again on the next
  // request.
  mAudioClips.emplace(name, clip);
  return clip;
}

AudioSource* AudioSourceManager::getTransformAudioSource(GameObject* transform) {
  if (auto* source = transform->getComponent<AudioSource>()) return source;
  return transform->addComponent<AudioSource>();
}

void AudioSourceManager::setBackgroundMusicMute(bool mute) {
  mBackgroundMusicMute = mute;
  // The setting is stored even without a music source, since playBackgroundMusic() reads it before
  // playing.
  if (!mBackgroundMusicAudioSource) return;
  mBackgroundMusicAudioSource->setMute(mute);
  // The music is stopped as well as muted; update() finds it not playing and starts it again after
  // the unmute.
  if (mute) mBackgroundMusicAudioSource->stop();
}

void AudioSourceManager::setSoundMute(bool mute) {
  mSoundMute = mute;
  // An entry can be empty here, because such handles are dropped only in update().
  for (const auto& source : mAudioSource)
    if (source) source->setMute(mute);
}

void AudioSourceManager::playBackgroundMusic(const std::string& name) {
  AudioSource* music = mBackgroundMusicAudioSource.get();
  // The source is made on first use, and again if its handle has become empty.
  if (!music) {
    music = getTransformAudioSource(Scene::current().createObject("BackgroundMusic"));
    mBackgroundMusicAudioSource = music;
  }
  if (music->isPlaying()) music->stop();
  music->setClip(loadAudioClip(name));
  music->setLoop(true);
  music->setVolume(mBackgroundMusicVolume);
  // Otherwise update() starts it once loading is over or the music is unmuted.
  if (!GameFlags::Loading && !mBackgroundMusicMute) music->play();
}

GameObject* AudioSourceManager::playSound(const std::string& name) {
  // Sounds asked for while loading or muted are dropped, not queued, so callers must expect null.
  if (GameFlags::Loading || mSoundMute) return nullptr;
  GameObject* object = Scene::current().createObject("Sound:" + name);
  AudioSource* source = getTransformAudioSource(object);
  // An unknown key leaves the source without a clip: it never plays and is cleaned up soon.
  source->setClip(loadAudioClip(name));
  source->setVolume(mSoundVolume);
  source->play();
  mAudioSource.push_back(source);
  // update() destroys this object once its sound has stopped, so callers should not hold on to the
  // pointer.
  return object;
}

void AudioSourceManager::update() {
  // Empty handles go first, because the search below dereferences every one that is left.
  std::erase_if(mAudioSource, [](const Handle<AudioSource>& source) { return !source; });
  const auto finished = std::find_if(mAudioSource.begin(), mAudioSource.end(),
                                     [](const Handle<AudioSource>& source) { return !source->isPlaying(); });
  // One finished sound is removed per call: three that end together are gone after three updates.
  if (finished != mAudioSource.end()) {
    // The object is fetched before the erase, which invalidates the iterator leading to it.
    GameObject* object = (*finished)->gameObject();
    mAudioSource.erase(finished);
    object->scene()->destroy(object);
  }

  AudioSource* music = mBackgroundMusicAudioSource.get();
  if (!GameFlags::Loading && music && !music->isPlaying() && !mBackgroundMusicMute) music->play();
  if (GameFlags::Loading || !music || !music->isPlaying()) return;

  const float target = followConstruction();
  // The step grows with the target. Rising towards 1.5 in a frame of 0.02 seconds adds 0.03, so
  // 0.9 becomes 0.93; falling back to 0.9 takes off 0.018 in such a frame.
  music->setPitch(stepTowards(music->pitch(), target, target * Time::deltaTime()));
}

float AudioSourceManager::followConstruction() {
  // Outside building both volumes stay as they were last set; only the pitch returns to rest.
  if (!GameFlags::IsBuilding) return kRestPitch;
  // Not checked for null: update() calls this only while the music is playing.
  AudioSource* music = mBackgroundMusicAudioSource.get();
  if (GameFlags::SPEED_UP) {
    // A bought speed-up is heard at once.
    if (music->pitch() < kBusyPitch) music->setPitch(kBusyPitch);
    // Sounds and music trade places: a speed-up puts sounds at 1.0 and music at 0.8, and without
    // one it is the reverse. mSoundVolume reaches only sounds started afterwards, while the music
    // changes at once.
    mSoundVolume = kFullVolume;
    music->setVolume(kQuietVolume);
  } else {
    mSoundVolume = kQuietVolume;
    music->setVolume(kFullVolume);
  }
  // While building, both flags together aim for 2.0, either one alone for 1.5 and neither for 0.9.
  if (GameFlags::SPEED_UP && GameFlags::PLAYER_TOUCH) return kRushPitch;
  if (GameFlags::SPEED_UP || GameFlags::PLAYER_TOUCH) return kBusyPitch;
  return kRestPitch;
}

AudioSource* AudioSourceManager::backgroundMusicAudioSource() const { return mBackgroundMusicAudioSource.get(); }

size_t AudioSourceManager::soundSourceCount() const {
  // Counts live sources only, as the list may hold empty handles until the next update().
  return static_cast<size_t>(std::count_if(mAudioSource.begin(), mAudioSource.end(),
                                           [](const Handle<AudioSource>& source) { return source.get() != nullptr; }));
}

nlohmann::json AudioSourceManager::dumpState() const {
  nlohmann::json sounds = nlohmann::json::array();
  for (const auto& handle : mAudioSource)
    if (const AudioSource* source = handle.get())
      sounds.push_back({{"name", source->gameObject()->name()}, {"playing", source->isPlaying()}});
  nlohmann::json state{{"mBackgroundMusicMute", mBackgroundMusicMute},
                       {"mSoundMute", mSoundMute},
                       {"mBackgroundMusicVolume", mBackgroundMusicVolume},
                       {"mSoundVolume", mSoundVolume},
                       {"mAudioSource", sounds},
                       {"music", nullptr}};
  if (const AudioSource* music = mBackgroundMusicAudioSource.get()) {
    // The clip is null when playBackgroundMusic() was given an unknown key or its file did not
    // load.
    state["music"] = {{"clip", music->clip() ? music->clip()->path : ""},
                      {"playing", music->isPlaying()},
                      {"pitch", music->pitch()},
                      {"volume", music->volume()},
                      {"mute", music->mute()}};
  }
  return state;
}

