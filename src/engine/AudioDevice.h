#pragma once
#include <vector>

class AudioClip;

// The sound output on OpenAL Soft. Until it is opened (headless runs never open it), or when no device
// answers, audio sources keep time silently.
class AudioDevice {
 public:
  static AudioDevice& instance();

  // Opens the default output device; false, with one log line, when there is none. Once closed (at the
  // end of the run) the device stays closed: the clips' buffers went with it.
  bool open();
  void close();
  bool isOpen() const { return mContext != nullptr; }

  // The device buffer holding the clip, uploaded on first use; 0 when closed or the clip is empty.
  unsigned bufferFor(const AudioClip& clip);

 private:
  AudioDevice() = default;
  void* mDevice = nullptr;
  void* mContext = nullptr;
  bool mClosed = false;
  std::vector<unsigned> mBuffers;
};
