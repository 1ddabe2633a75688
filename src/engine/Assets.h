#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/GameObject.h"

// Decoded image, RGBA8, rows top to bottom. The renderer uploads it on first use.
struct Sprite {
  std::string path;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
  mutable unsigned texture = 0;  // owned by the renderer
};

// Decoded sound, interleaved signed 16-bit.
struct AudioClip {
  std::string path;
  int channels = 1;
  int sampleRate = 44100;
  std::vector<std::int16_t> samples;
  mutable unsigned buffer = 0;  // owned by the sound device
  double lengthSeconds() const {
    return samples.empty() ? 0.0 : static_cast<double>(samples.size()) / channels / sampleRate;
  }
};

using Template = std::shared_ptr<const GameObject>;
