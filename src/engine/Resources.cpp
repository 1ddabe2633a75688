#include "engine/Resources.h"

#include <algorithm>
#include <cstring>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/ComponentRegistry.h"
#include "engine/JsonDocument.h"
#include "engine/Log.h"
#include "engine/Platform.h"

// stb last: its headers define short macros that clash with other headers.
#include <stb_image.h>
#include <stb_vorbis.h>

using nlohmann::json;

namespace {
std::string gRoot = "assets";
// Templates being built, innermost last: a template that is (or contains) its own base is refused.
std::vector<std::string> gTemplatesInProgress;
constexpr size_t kDeepestTemplateChain = 16;

// Decoded, a larger image would take more memory than a phone gives a game.
constexpr int kLargestImageSide = 4096;

// The first of path + each extension that exists, read through the platform (which also reaches the
// assets packed inside a phone's app package). A file over `limit` ends the search, with its line.
std::optional<std::string> readWithExtensions(std::string_view path, std::initializer_list<const char*> extensions,
                                              std::string* foundPath = nullptr,
                                              std::size_t limit = Platform::kReadLimit) {
  for (const char* extension : extensions) {
    std::string full = gRoot + "/" + std::string(path) + extension;
    Platform::FileRead read = Platform::readFile(full, limit);
    if (read.status == Platform::FileRead::Status::Ok) {
      if (foundPath) *foundPath = full;
      return std::move(read.data);
    }
    if (read.status != Platform::FileRead::Status::Missing) return std::nullopt;
  }
  return std::nullopt;
}

struct TemplateError {
  std::string pointer;
  std::string message;
};

glm::vec3 readVector(const json& node, const char* key, glm::vec3 fallback, const std::string& pointer) {
  const auto found = node.find(key);
  if (found == node.end()) return fallback;
  if (!found->is_array() || found->size() != 3 || !(*found)[0].is_number() || !(*found)[1].is_number() ||
      !(*found)[2].is_number())
    throw TemplateError{pointer + "/" + key, "expected [x, y, z]"};
  return {(*found)[0].get<float>(), (*found)[1].get<float>(), (*found)[2].get<float>()};
}

std::unique_ptr<GameObject> buildObject(const json& node, const std::string& pointer, int depth);

void applyNode(GameObject& object, const json& node, const std::string& pointer, int depth) {
  if (node.contains("name")) object.setName(node.at("name").get<std::string>());
  if (node.contains("tag")) object.setTag(node.at("tag").get<std::string>());
  object.setLocalPosition(readVector(node, "position", object.localPosition(), pointer));
  if (node.contains("rotation"))
    object.setLocalEulerAngles(readVector(node, "rotation", glm::vec3(0.0f), pointer));
  object.setLocalScale(readVector(node, "scale", object.localScale(), pointer));
  if (node.contains("active")) object.setActive(node.at("active").get<bool>());

  if (const auto components = node.find("components"); components != node.end()) {
    for (size_t i = 0; i < components->size(); ++i) {
      const json& entry = (*components)[i];
      const std::string at = pointer + "/components/" + std::to_string(i);
      const std::string type = entry.value("type", "");
      auto component = ComponentRegistry::create(type);
      if (!component) throw TemplateError{at, "unknown component type \"" + type + "\""};
      try {
        component->configure(entry);
      } catch (const json::exception& error) {
        throw TemplateError{at, error.what()};
      }
      object.addComponent(std::move(component));
    }
  }
  if (const auto children = node.find("children"); children != node.end()) {
    for (size_t i = 0; i < children->size(); ++i)
      object.addChild(buildObject((*children)[i], pointer + "/children/" + std::to_string(i), depth + 1));
  }
}

// A node may start from another template ("prefab": path) and override what it states.
std::unique_ptr<GameObject> buildObject(const json& node, const std::string& pointer, int depth) {
  if (!node.is_object()) throw TemplateError{pointer, "expected an object"};
  if (depth > 64) throw TemplateError{pointer, "nesting too deep"};
  std::unique_ptr<GameObject> object;
  if (const auto base = node.find("prefab"); base != node.end()) {
    if (!base->is_string()) throw TemplateError{pointer + "/prefab", "expected a template path"};
    const std::string basePath = base->get<std::string>();
    if (std::find(gTemplatesInProgress.begin(), gTemplatesInProgress.end(), basePath) != gTemplatesInProgress.end())
      throw TemplateError{pointer + "/prefab", basePath + " is built from itself"};
    if (gTemplatesInProgress.size() >= kDeepestTemplateChain)
      throw TemplateError{pointer + "/prefab", "templates nested more than " + std::to_string(kDeepestTemplateChain) + " deep"};
    Template shared = Resources::loadTemplate(basePath);
    if (!shared) throw TemplateError{pointer + "/prefab", "cannot load " + basePath};
    object = shared->clone();
  } else {
    object = std::make_unique<GameObject>();
  }
  applyNode(*object, node, pointer, depth);
  return object;
}

// A clip at a rate outside these would play for hours (or never end) and hold its voice all the while.
constexpr int kLowestSampleRate = 8000;
constexpr int kHighestSampleRate = 192000;

bool playableRate(int rate) { return rate >= kLowestSampleRate && rate <= kHighestSampleRate; }

// The first of path + each extension that exists, its first `bytes` and in `fileSize` its whole length.
std::optional<std::string> readStartWithExtensions(std::string_view path, std::initializer_list<const char*> extensions,
                                                   std::string& foundPath, std::size_t bytes,
                                                   std::uint64_t& fileSize) {
  for (const char* extension : extensions) {
    std::string full = gRoot + "/" + std::string(path) + extension;
    Platform::FileRead read = Platform::readFileStart(full, bytes, fileSize);
    if (read.status == Platform::FileRead::Status::Ok) {
      if (fileSize > Platform::kReadLimit) {
        Log::warning("Platform: ", full, ": ", fileSize, " bytes, over the limit of ", Platform::kReadLimit,
                     "; not read");
        return std::nullopt;
      }
      foundPath = full;
      return std::move(read.data);
    }
    if (read.status != Platform::FileRead::Status::Missing) return std::nullopt;
  }
  return std::nullopt;
}

// A WAV file's header is read at load; its samples when a sound device first needs them.
constexpr std::size_t kWavHeadBytes = 4096;

// The clip a 16-bit PCM WAV file describes, its samples left in `file`. `data` is the start of the file and
// `fileSize` its whole length; null when it is no such file, or (with `needMore`) when its header reaches
// beyond `data`.
std::shared_ptr<AudioClip> readWav(const std::string& data, std::uint64_t fileSize, std::string path,
                                   const std::string& file, bool& needMore) {
  needMore = false;
  auto readU32 = [&](size_t at) {
    std::uint32_t v;
    std::memcpy(&v, data.data() + at, 4);
    return v;
  };
  auto readU16 = [&](size_t at) {
    std::uint16_t v;
    std::memcpy(&v, data.data() + at, 2);
    return v;
  };
  if (data.size() < 12 || data.compare(0, 4, "RIFF") != 0 || data.compare(8, 4, "WAVE") != 0) return nullptr;
  auto clip = std::make_shared<AudioClip>();
  clip->path = std::move(path);
  int bits = 0;
  bool haveFormat = false;
  size_t at = 12;
  while (at + 8 <= fileSize) {
    if (at + 8 > data.size()) {
      needMore = true;
      return nullptr;
    }
    const std::uint32_t size = readU32(at + 4);
    const size_t body = at + 8;
    if (body + size > fileSize) break;
    const bool format = data.compare(at, 4, "fmt ") == 0 && size >= 16;
    if (format && body + 16 > data.size()) {
      needMore = true;
      return nullptr;
    }
    if (format) {
      haveFormat = readU16(body) == 1;  // PCM
      clip->channels = readU16(body + 2);
      clip->sampleRate = static_cast<int>(readU32(body + 4));
      bits = readU16(body + 14);
    } else if (data.compare(at, 4, "data") == 0 && haveFormat && bits == 16 && clip->channels > 0) {
      clip->setSamplesInFile(file, body, size / 2);
      return clip;
    }
    at = body + size + (size & 1);
  }
  return nullptr;
}

std::shared_ptr<AudioClip> decodeVorbis(const std::string& data, std::string path) {
  int channels = 0;
  int rate = 0;
  short* output = nullptr;
  const int frames = stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(data.data()),
                                              static_cast<int>(data.size()), &channels, &rate, &output);
  if (frames <= 0 || !output) return nullptr;
  auto clip = std::make_shared<AudioClip>();
  clip->path = std::move(path);
  clip->channels = channels;
  clip->sampleRate = rate;
  clip->setSamples(std::vector<std::int16_t>(output, output + static_cast<size_t>(frames) * channels));
  std::free(output);
  return clip;
}
}  // namespace

namespace Resources {
void setRoot(std::string directory) { gRoot = std::move(directory); }
const std::string& root() { return gRoot; }

std::optional<std::string> loadText(std::string_view path) {
  return readWithExtensions(path, {"", ".txt", ".json"}, nullptr, Resources::kLargestText);
}

std::unique_ptr<GameObject> parseTemplate(std::string_view text, std::string_view origin) {
  JsonDocument::Error parseError;
  const std::optional<json> document = JsonDocument::parse(text, parseError);
  if (!document) {
    Log::warning("Resources: ", origin, " at ", parseError.pointer.empty() ? "/" : parseError.pointer,
               ": not readable JSON: ", parseError.message);
    return nullptr;
  }
  // Positions, angles and sizes are floats: a larger number would become infinite, then NaN.
  if (const auto beyond = JsonDocument::firstNumberBeyondFloat(*document)) {
    Log::warning("Resources: ", origin, " at ", *beyond, ": number out of range");
    return nullptr;
  }
  try {
    return buildObject(*document, "", 0);
  } catch (const TemplateError& error) {
    Log::warning("Resources: ", origin, " at ", error.pointer.empty() ? "/" : error.pointer, ": ", error.message);
  } catch (const json::exception& error) {
    Log::warning("Resources: ", origin, ": ", error.what());
  }
  return nullptr;
}

Template loadTemplate(std::string_view path) {
  std::string found;
  auto text = readWithExtensions(path, {".json"}, &found, Resources::kLargestText);
  if (!text) return nullptr;
  gTemplatesInProgress.emplace_back(path);
  Template built = parseTemplate(*text, found);
  gTemplatesInProgress.pop_back();
  return built;
}

std::shared_ptr<const Sprite> loadSprite(std::string_view path) {
  std::string found;
  auto data = readWithExtensions(path, {".png", ""}, &found);
  if (!data) return nullptr;
  int width = 0;
  int height = 0;
  int channels = 0;
  const auto* bytes = reinterpret_cast<const unsigned char*>(data->data());
  const auto size = static_cast<int>(data->size());
  // The header only: the pixels are decoded when first drawn. A small file can hold a huge image, which
  // must not be decoded at all.
  if (!stbi_info_from_memory(bytes, size, &width, &height, &channels)) {
    Log::warning("Resources: ", found, ": not a readable image (", stbi_failure_reason(), ")");
    return nullptr;
  }
  if (width > kLargestImageSide || height > kLargestImageSide) {
    Log::warning("Resources: ", found, ": ", width, " x ", height, " pixels, more than ", kLargestImageSide, " x ",
                 kLargestImageSide, "; not loaded");
    return nullptr;
  }
  auto sprite = std::make_shared<Sprite>();
  sprite->path = std::string(path);
  sprite->width = width;
  sprite->height = height;
  sprite->setEncoded(std::move(*data));
  return sprite;
}

std::shared_ptr<const AudioClip> loadAudioClip(std::string_view path) {
  std::string found;
  std::shared_ptr<AudioClip> clip;
  std::uint64_t fileSize = 0;
  if (auto head = readStartWithExtensions(path, {".wav"}, found, kWavHeadBytes, fileSize)) {
    bool needMore = false;
    clip = readWav(*head, fileSize, std::string(path), found, needMore);
    // Chunks before the samples longer than the head: the whole file then.
    if (needMore)
      if (auto whole = readWithExtensions(path, {".wav"}, &found))
        clip = readWav(*whole, whole->size(), std::string(path), found, needMore);
    if (!clip) Log::warning("Resources: ", found, ": not a 16-bit PCM WAV file");
  } else if (auto ogg = readWithExtensions(path, {".ogg"}, &found)) {
    clip = decodeVorbis(*ogg, std::string(path));
    if (!clip) Log::warning("Resources: ", found, ": not a readable Ogg Vorbis file");
  }
  if (clip && !playableRate(clip->sampleRate)) {
    Log::warning("Resources: ", found, ": sample rate ", clip->sampleRate, " Hz, expected ", kLowestSampleRate, " to ",
               kHighestSampleRate);
    return nullptr;
  }
  return clip;
}
}  // namespace Resources
