/*
 * Holds the deferred loading behind sprites and sound clips. A setter or loader leaves the encoded
 * bytes or a file location, and the first const read turns it into pixels or samples, kept in
 * mutable members for later reads.
 */
#include "engine/Assets.h"

#include <cstring>

#include "engine/Log.h"
#include "engine/Platform.h"

// stb last: its headers define short macros that clash with other headers.
#include <stb_image.h>

const std::vector<std::uint8_t>& Sprite::pixels() const {
  if (mEncoded.empty()) return mPixels;
  const std::string encoded = std::move(mEncoded);
  // Emptied before decoding, so a failed image is neither decoded nor logged again; later calls
  // return the empty pixels.
  mEncoded.clear();
  int decodedWidth = 0;
  int decodedHeight = 0;
  int channels = 0;
  unsigned char* decoded =
      stbi_load_from_memory(reinterpret_cast<const unsigned char*>(encoded.data()), static_cast<int>(encoded.size()),
                            &decodedWidth, &decodedHeight, &channels, 4);
  if (!decoded || decodedWidth != width || decodedHeight != height) {
    Log::warning("Resources: ", path, ": not a readable image (", decoded ? "size unlike its header" : stbi_failure_reason(),
                 "); drawn plain");
  } else {
    mPixels.assign(decoded, decoded + static_cast<size_t>(width) * height * 4);
  }
  stbi_image_free(decoded);
  return mPixels;
}

void AudioClip::setSamples(std::vector<std::int16_t> samples) {
  mSamples = std::move(samples);
  mSampleCount = mSamples.size();
  // An empty file name is what makes samples() return the samples held in memory.
  mFile.clear();
}

void AudioClip::setSamplesInFile(std::string file, std::size_t offset, std::size_t count) {
  mSamples.clear();
  mFile = std::move(file);
  mOffset = offset;
  mSampleCount = count;
}

const std::vector<std::int16_t>& AudioClip::samples() const {
  if (mFile.empty()) return mSamples;
  const std::string file = std::move(mFile);
  mFile.clear();
  const Platform::FileRead read = Platform::readFile(file);
  const std::size_t bytes = mSampleCount * sizeof(std::int16_t);
  // The file may have changed since its header was read: 1000 samples at offset 44 need at least
  // 2044 bytes.
  if (read.status != Platform::FileRead::Status::Ok || read.data.size() < mOffset + bytes) {
    Log::warning("Resources: ", file, ": its samples can no longer be read; ", path, " stays silent");
    // The sample count stays, so the clip keeps its length although it has no samples.
    return mSamples;
  }
  mSamples.resize(mSampleCount);
  std::memcpy(mSamples.data(), read.data.data() + mOffset, bytes);
  return mSamples;
}
