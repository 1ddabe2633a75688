/*
 * Keeps a playback clock in game time and, when the sound device provides one, an OpenAL voice
 * beside it. play() starts both and advance() moves the clock, whose end also releases a voice
 * that does not loop. Playing state and position come from the clock alone, so they behave the
 * same without a device. Setters store the value first and then pass it to a live voice.
 */
#include "engine/AudioSource.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/Assets.h"
#include "engine/AudioDevice.h"
#include "engine/Log.h"
#include "engine/RenderSettings.h"
#include "engine/Resources.h"
#include "engine/Time.h"

// Only the settings are copied. The copy starts stopped and without a voice, since two sources
// holding one voice would both delete it.
AudioSource::AudioSource(const AudioSource& other)
    : ComponentOf<AudioSource>(other),
      mClip(other.mClip),
      mLoop(other.mLoop),
      mVolume(other.mVolume),
      mPitch(other.mPitch),
      mMute(other.mMute),
      mPlayOnAwake(other.mPlayOnAwake) {}

AudioSource::~AudioSource() { releaseVoice(); }

void AudioSource::configure(const nlohmann::json& settings) {
  const std::string path = RenderSettings::text(settings, "clip", "", kTypeName);
  if (!path.empty()) {
    mClip = Resources::loadAudioClip(path);
    if (!mClip) Log::write("AudioSource: cannot load clip ", path, "; the source stays silent");
  }
  auto flag = [&](const char* key, bool& value) {
    // A missing key or a value that is not a boolean leaves the flag as it was.
    if (const auto found = settings.find(key); found != settings.end() && found->is_boolean()) value = found->get<bool>();
  };
  flag("loop", mLoop);
  flag("mute", mMute);
  flag("playOnAwake", mPlayOnAwake);
  mVolume = std::clamp(RenderSettings::number(settings, "volume", mVolume, kTypeName), 0.0f, 1.0f);
  mPitch = std::max(0.0f, RenderSettings::number(settings, "pitch", mPitch, kTypeName));
}

void AudioSource::awake() {
  if (mPlayOnAwake) play();
}

void AudioSource::update() { advance(Time::deltaTime()); }

void AudioSource::setClip(std::shared_ptr<const AudioClip> clip) {
  // A different clip ends the playback, as the voice is still bound to the old clip's buffer;
  // setting the same clip again lets it play on.
  if (clip != mClip) stop();
  mClip = std::move(clip);
}

void AudioSource::setLoop(bool loop) {
  mLoop = loop;
  if (voiceLive()) alSourcei(mVoice, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void AudioSource::setVolume(float volume) {
  mVolume = std::clamp(volume, 0.0f, 1.0f);
  applyGain();
}

void AudioSource::setPitch(float pitch) {
  mPitch = std::max(0.0f, pitch);
  // OpenAL takes no zero pitch; a source at pitch 0 holds still in game time and goes quiet.
  if (voiceLive()) alSourcef(mVoice, AL_PITCH, std::max(mPitch, 0.01f));
  applyGain();
}

void AudioSource::setMute(bool mute) {
  mMute = mute;
  applyGain();
}

void AudioSource::applyGain() {
  if (voiceLive()) alSourcef(mVoice, AL_GAIN, (mMute || mPitch <= 0.0f) ? 0.0f : mVolume);
}

void AudioSource::play() {
  // Gives up the voice of an earlier play() first, so a restart never leaves one behind.
  releaseVoice();
  mTime = 0.0;
  mPlaying = mClip && mClip->lengthSeconds() > 0.0;
  if (!mPlaying) return;
  const unsigned buffer = AudioDevice::instance().bufferFor(*mClip);
  // The clock is already running here, so without a buffer the source still plays through in
  // silence.
  if (!buffer) return;
  ALuint voice = 0;
  // Clears any earlier error, so the check below sees only the one from alGenSources.
  alGetError();
  alGenSources(1, &voice);
  if (alGetError() != AL_NO_ERROR) return;  // out of voices: this one plays silently
  mVoice = voice;
  alSourcei(voice, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcei(voice, AL_SOURCE_RELATIVE, AL_TRUE);
  alSourcei(voice, AL_LOOPING, mLoop ? AL_TRUE : AL_FALSE);
  alSourcef(voice, AL_PITCH, std::max(mPitch, 0.01f));
  applyGain();
  alSourcePlay(voice);
}

void AudioSource::stop() {
  mPlaying = false;
  mTime = 0.0;
  releaseVoice();
}

void AudioSource::advance(float seconds) {
  if (!mPlaying) return;
  // Half a second of game time at pitch 2 moves the clock by one second; at pitch 0 it stands
  // still.
  mTime += static_cast<double>(seconds) * mPitch;
  const double length = mClip->lengthSeconds();
  if (mTime < length) return;
  if (mLoop) {
    // Keeps the overshoot, even past several rounds: 5.5 seconds into a 2 second clip becomes 1.5.
    mTime = std::fmod(mTime, length);
  } else {
    mPlaying = false;
    mTime = 0.0;
    releaseVoice();
  }
}

bool AudioSource::voiceLive() const { return mVoice && AudioDevice::instance().isOpen(); }

void AudioSource::releaseVoice() {
  if (!mVoice) return;
  // A closed device took its voices with it.
  if (AudioDevice::instance().isOpen()) {
    alSourceStop(mVoice);
    alDeleteSources(1, &mVoice);
  }
  // Forgotten in either case, so a second release does nothing.
  mVoice = 0;
}
