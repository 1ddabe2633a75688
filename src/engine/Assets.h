#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/GameObject.h"

// An image, RGBA8, rows top to bottom. Loaded from a file it knows its size at once and decodes its pixels
// when they are first asked for, so a run that never draws (headless) never decodes. The renderer uploads
// it on first use.
class Sprite {
 public:
  std::string path;
  int width = 0;
  int height = 0;
  mutable unsigned texture = 0;  // owned by the renderer

  // The file's bytes, whose header gave width and height; decoded by pixels().
  void setEncoded(std::string encoded) { mEncoded = std::move(encoded); }
  // For a sprite made in code: width * height * 4 bytes.
  void setPixels(std::vector<std::uint8_t> pixels) {
    mPixels = std::move(pixels);
    mEncoded.clear();
  }
  // Empty when the file's body turns out unreadable (logged once); the renderer then draws plain white.
  const std::vector<std::uint8_t>& pixels() const;

 private:
  mutable std::string mEncoded;
  mutable std::vector<std::uint8_t> mPixels;
};

// Sound, interleaved signed 16-bit. One loaded from a WAV file knows its length from the file's header and
// reads its samples when a sound device first needs them, so a run without a device never reads them.
class AudioClip {
 public:
  std::string path;
  int channels = 1;
  int sampleRate = 44100;
  mutable unsigned buffer = 0;  // owned by the sound device

  void setSamples(std::vector<std::int16_t> samples);
  // `count` samples, `offset` bytes into the file at `file` (a full path), for samples() to read.
  void setSamplesInFile(std::string file, std::size_t offset, std::size_t count);
  // Every channel's samples together.
  std::size_t sampleCount() const { return mSampleCount; }
  // Empty when the file can no longer be read (logged once); the device then plays nothing.
  const std::vector<std::int16_t>& samples() const;
  double lengthSeconds() const {
    return mSampleCount == 0 ? 0.0 : static_cast<double>(mSampleCount) / channels / sampleRate;
  }

 private:
  std::size_t mSampleCount = 0;
  mutable std::string mFile;
  std::size_t mOffset = 0;
  mutable std::vector<std::int16_t> mSamples;
};

using Template = std::shared_ptr<const GameObject>;
