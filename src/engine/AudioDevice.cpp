#include "engine/AudioDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/Assets.h"
#include "engine/Log.h"

namespace {
// Whether the kernel lists a sound card. Without one, probing ALSA and OSS only prints a page of
// errors on the terminal (from the ALSA library itself, which no OpenAL setting silences).
bool kernelHasSoundCard() {
  std::ifstream cards("/proc/asound/cards");
  if (!cards) return false;
  const std::string text((std::istreambuf_iterator<char>(cards)), std::istreambuf_iterator<char>());
  return text.find("no soundcards") == std::string::npos && text.find_first_not_of(" \t\r\n") != std::string::npos;
}
}  // namespace

AudioDevice& AudioDevice::instance() {
  // Never destroyed: sources still alive at exit may release their voices after statics are gone.
  static AudioDevice* device = new AudioDevice();
  return *device;
}

bool AudioDevice::open() {
  if (isOpen()) return true;
  if (mClosed) return false;
  // A sound server (PulseAudio, PipeWire) may still play; a driver chosen by the user is left alone.
  if (!kernelHasSoundCard()) setenv("ALSOFT_DRIVERS", "-alsa,-oss", 0);
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    Log::warning("AudioDevice: no sound device; playing silently");
    return false;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context || !alcMakeContextCurrent(context)) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    Log::warning("AudioDevice: the sound device refused a context; playing silently");
    return false;
  }
  mDevice = device;
  mContext = context;
  Log::write("AudioDevice: ", alcGetString(device, ALC_DEVICE_SPECIFIER));
  return true;
}

void AudioDevice::close() {
  if (!mContext) return;
  if (!mBuffers.empty()) alDeleteBuffers(static_cast<ALsizei>(mBuffers.size()), mBuffers.data());
  mBuffers.clear();
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(static_cast<ALCcontext*>(mContext));
  alcCloseDevice(static_cast<ALCdevice*>(mDevice));
  mContext = nullptr;
  mDevice = nullptr;
  mClosed = true;
}

unsigned AudioDevice::bufferFor(const AudioClip& clip) {
  if (!isOpen() || clip.sampleCount() == 0 || clip.channels < 1 || clip.channels > 2) return 0;
  if (clip.buffer) return clip.buffer;
  const std::vector<std::int16_t>& samples = clip.samples();
  if (samples.empty()) return 0;
  ALuint buffer = 0;
  alGetError();
  alGenBuffers(1, &buffer);
  alBufferData(buffer, clip.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, samples.data(),
               static_cast<ALsizei>(samples.size() * sizeof(samples[0])), clip.sampleRate);
  if (alGetError() != AL_NO_ERROR) {
    if (buffer) alDeleteBuffers(1, &buffer);
    Log::warning("AudioDevice: cannot upload ", clip.path);
    return 0;
  }
  clip.buffer = buffer;
  mBuffers.push_back(buffer);
  return buffer;
}
