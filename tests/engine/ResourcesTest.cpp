/*
 * Checks loading of templates, texts, sprites and audio clips by name from a root folder,
 * including which damaged or oversized files are refused and what is logged. Each test writes its
 * own files into a temporary folder that the fixture makes the resource root, then loads them by
 * path without extension. Several tests check a refusal both through the empty result and through
 * the line captured from standard output. Sprites and clips have a second stage: loading reads the
 * header, and pixels or samples are decoded on first request.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "TestSupport.h"
#include "engine/Camera.h"
#include "engine/ComponentRegistry.h"
#include "engine/Resources.h"
#include "engine/Screenshot.h"

namespace {
using TestSupport::TempDir;

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Templates name components by type, so Camera has to be registered before a template that
    // uses it is loaded.
    ComponentRegistry::add<Camera>();
    // The root is shared by the whole process; it is kept here so TearDown can put it back for
    // other tests.
    previousRoot = Resources::root();
    Resources::setRoot(dir.path().string());
  }
  void TearDown() override { Resources::setRoot(previousRoot); }
  void write(const std::string& relative, const std::string& content) {
    const auto full = dir.path() / relative;
    std::filesystem::create_directories(full.parent_path());
    // The temporary stream closes at the end of this statement, so a load right after sees the
    // full content. An existing file is replaced, which lets tests reuse one name.
    std::ofstream(full, std::ios::binary) << content;
  }
  TempDir dir;
  std::string previousRoot;
};

TEST_F(ResourcesTest, TemplateBuildsTreeWithComponentsAndNestedTemplates) {
  // The Cube entry below builds on this file: it gives its own name and position, and keeps the
  // tag and scale from here.
  write("Prefabs/BasicBlock.json", R"({"name": "BasicBlock", "tag": "BuildStone", "scale": [1, 0.5, 1]})");
  write("Prefabs/Site.json", R"({
    "name": "Site",
    "children": [
      {"name": "Layer1", "position": [0, 1, 0], "children": [
        {"prefab": "Prefabs/BasicBlock", "name": "Cube", "position": [2, 0, -1]}]},
      {"name": "Eye", "active": false, "rotation": [30, 0, 0],
       "components": [{"type": "Camera", "fieldOfView": 55}]}
    ]})");
  Template site = Resources::loadTemplate("Prefabs/Site");
  ASSERT_TRUE(site);
  const GameObject* cube = site->find("Layer1/Cube");
  ASSERT_NE(cube, nullptr);
  EXPECT_EQ(cube->tag(), "BuildStone");
  EXPECT_EQ(cube->localScale(), glm::vec3(1, 0.5f, 1));
  EXPECT_EQ(cube->localPosition(), glm::vec3(2, 0, -1));
  const GameObject* eye = site->find("Eye");
  EXPECT_FALSE(eye->activeSelf());
  ASSERT_NE(eye->getComponent<Camera>(), nullptr);
  EXPECT_FLOAT_EQ(eye->getComponent<Camera>()->fieldOfView, 55.0f);
}

TEST_F(ResourcesTest, BrokenTemplatesAnswerNothing) {
  const char* broken[] = {
      R"({"name": "A", "children": [ {"name": "B",)",                     // cut off
      R"({"name": "A", "components": [{"type": "NoSuchComponent"}]})",   // unknown type
      R"({"name": "A", "position": [1, 2]})",                            // short vector
      R"({"name": "A", "children": [{"prefab": "Prefabs/Missing"}]})",   // missing base
      R"([1, 2, 3])",                                                    // not an object
  };
  for (const char* text : broken) {
    write("Prefabs/Broken.json", text);
    EXPECT_FALSE(Resources::loadTemplate("Prefabs/Broken")) << text;
  }
  EXPECT_FALSE(Resources::loadTemplate("Prefabs/Absent"));
}

TEST_F(ResourcesTest, DamagedTemplatesAreRefusedNamingFileAndPointer) {
  struct Case {
    const char* text;
    const char* where;  // expected in the log line after the file name
  };
  // 1e39 fits a double but not a float, whose largest value is about 3.4e38; 1e400 fits neither.
  // In the second case -3e38 still fits, so the pointer names the rotation and not the scale. The
  // prefab cases reach themselves directly or through Other.json, except the last, whose prefab is
  // no string.
  const Case cases[] = {
      {R"({"name": "A", "position": [1, 1e39, 0]})", "Broken.json at /position/1"},
      {R"({"children": [{"name": "B"}, {"scale": [1, 2, -3e38], "rotation": [0, 0, -1e39]}]})",
       "Broken.json at /children/1/rotation/2"},
      {R"({"name": "A", "children": [{"name": "B"}, {"position": [0, 0, 1e400]}]})",
       "Broken.json at /children/1/position/2"},
      {R"({"name": "A", "position": [1e400, 0, 0]})", "Broken.json at /position/0"},
      {R"({"name": "A", "components": [{"type": "Camera", "fieldOfView": 1e39}]})",
       "Broken.json at /components/0/fieldOfView"},
      {R"({"name": "A", "children": [{"prefab": "Prefabs/Broken"}]})", "Broken.json at /children/0/prefab"},
      {R"({"name": "A", "prefab": "Prefabs/Other"})", "Other.json at /children/0/prefab"},
      {R"({"name": "A", "prefab": 7})", "Broken.json at /prefab"},
  };
  // Closes the ring Broken, Other, Broken; the log names Other.json, since the repeated link is
  // found there.
  write("Prefabs/Other.json", R"({"name": "O", "children": [{"prefab": "Prefabs/Broken"}]})");
  for (const Case& c : cases) {
    write("Prefabs/Broken.json", c.text);
    testing::internal::CaptureStdout();
    const Template loaded = Resources::loadTemplate("Prefabs/Broken");
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_FALSE(loaded) << c.text;
    EXPECT_NE(log.find(c.where), std::string::npos) << c.text << "\n" << log;
  }
  // The largest floats still load.
  write("Prefabs/Broken.json", R"({"position": [3.4e38, -3.4e38, 0]})");
  EXPECT_TRUE(Resources::loadTemplate("Prefabs/Broken"));
}

TEST_F(ResourcesTest, TextsOverSixteenMebibytesAreRefusedWithALine) {
  // 16 x 1048576 is 16777216 bytes, so the refused size in the log is one more, 16777217.
  constexpr size_t kLimit = size_t{16} << 20;
  const std::pair<size_t, bool> cases[] = {{kLimit, true}, {kLimit + 1, false}};
  for (const auto& [size, accepted] : cases) {
    write("Languages/big.txt", std::string(size, 'a'));
    // The JSON around the name takes 12 characters, 10 before and 2 after, so the file is exactly
    // size bytes long.
    write("Prefabs/Big.json", "{\"name\": \"" + std::string(size - 12, 'b') + "\"}");
    testing::internal::CaptureStdout();
    const auto text = Resources::loadText("Languages/big");
    const bool templateLoaded = Resources::loadTemplate("Prefabs/Big") != nullptr;
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(text.has_value(), accepted) << size;
    EXPECT_EQ(templateLoaded, accepted) << size;
    // Comparing two booleans checks both directions: the line appears when the file is refused and
    // is absent when it is accepted.
    EXPECT_EQ(log.find("big.txt: 16777217 bytes, over the limit") != std::string::npos, !accepted) << log;
    EXPECT_EQ(log.find("Big.json: 16777217 bytes, over the limit") != std::string::npos, !accepted) << log;
  }
}

TEST_F(ResourcesTest, ImagesOverFourThousandPixelsASideAreRefusedBeforeDecoding) {
  // The sides count, not the area: 4096 x 2 is 8192 pixels and loads, while 4097 x 1 has fewer and
  // is refused. As the file name stays the same, an earlier result must not be handed out again.
  const std::tuple<int, int, bool> cases[] = {{4096, 2, true}, {4097, 1, false}, {1, 5000, false}, {16, 16, true}};
  for (const auto& [width, height, accepted] : cases) {
    std::filesystem::create_directories(dir.path() / "Images");
    ASSERT_TRUE(Screenshot::writePng(dir.file("Images/wide.png"), width, height,
                                     std::vector<std::uint8_t>(static_cast<size_t>(width) * height * 4, 200)));
    testing::internal::CaptureStdout();
    const auto sprite = Resources::loadSprite("Images/wide");
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(sprite != nullptr, accepted) << width << " x " << height;
    if (!accepted) {
      EXPECT_NE(log.find("wide.png: " + std::to_string(width) + " x " + std::to_string(height) +
                         " pixels, more than 4096 x 4096"),
                std::string::npos)
          << log;
    }
  }
}

// Both .txt and .json are found from the bare name. A missing text gives an empty optional, not an
// empty string.
TEST_F(ResourcesTest, TextTriesExtensions) {
  write("BuildData.txt", "scene,1");
  write("Global.json", "{}");
  EXPECT_EQ(Resources::loadText("BuildData").value_or(""), "scene,1");
  EXPECT_EQ(Resources::loadText("Global").value_or(""), "{}");
  EXPECT_FALSE(Resources::loadText("Languages/xx").has_value());
}

// 4 samples of 16-bit mono PCM at `rate`.
std::string monoWav(uint32_t rate) {
  std::string wav = "RIFF";
  // WAV numbers are little-endian; these helpers copy bytes as they lie in memory, so they count
  // on a little-endian machine.
  auto u32 = [&](uint32_t v) { wav.append(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { wav.append(reinterpret_cast<const char*>(&v), 2); };
  // The RIFF size leaves out the file's first 8 bytes: 36 for the WAVE tag, the fmt chunk and the
  // data header, plus 8 bytes of samples.
  u32(36 + 8);
  wav += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  wav += "data";
  u32(8);
  for (int16_t s : {0, 1000, -1000, 32767}) u16(static_cast<uint16_t>(s));
  return wav;
}

TEST_F(ResourcesTest, WavClipDecodesAndJunkIsRefused) {
  write("Audio/click.wav", monoWav(22050));
  auto clip = Resources::loadAudioClip("Audio/click");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->sampleRate, 22050);
  EXPECT_EQ(clip->sampleCount(), 4u);
  EXPECT_EQ(clip->samples(), (std::vector<int16_t>{0, 1000, -1000, 32767}));
  // The RIFF and WAVE tags are in place, so the refusal has to come from the chunks missing after
  // them.
  write("Audio/junk.wav", "RIFFxxxxWAVEjunk");
  EXPECT_FALSE(Resources::loadAudioClip("Audio/junk"));
  write("Images/junk.png", "not a png");
  EXPECT_FALSE(Resources::loadSprite("Images/junk"));
}

// A sprite knows its size from the header at load and decodes its pixels when first asked for them; a file
// whose header reads but whose body does not gives no pixels (drawn plain), with one line.
TEST_F(ResourcesTest, SpritesDecodeOnFirstUse) {
  std::filesystem::create_directories(dir.path() / "Images");
  // Six pixels of four bytes; the first gets some green under zero alpha, and the comparison below
  // expects it back unchanged.
  std::vector<std::uint8_t> rgba(3 * 2 * 4, 0);
  rgba[1] = 0x20;
  ASSERT_TRUE(Screenshot::writePng(dir.file("Images/small.png"), 3, 2, rgba));
  const auto sprite = Resources::loadSprite("Images/small");
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->width, 3);
  EXPECT_EQ(sprite->height, 2);
  // Replaced after loading: what the sprite decodes is what it read at load.
  ASSERT_TRUE(Screenshot::writePng(dir.file("Images/small.png"), 3, 2, std::vector<std::uint8_t>(24, 0xFF)));
  EXPECT_EQ(sprite->pixels(), rgba);

  std::ifstream whole(dir.file("Images/small.png"), std::ios::binary);
  const std::string png((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
  // A PNG's signature takes 8 bytes and its header chunk 25, so 40 bytes keep the size readable
  // and cut off the pixels.
  write("Images/cut.png", png.substr(0, 40));
  const auto cut = Resources::loadSprite("Images/cut");
  ASSERT_TRUE(cut);
  testing::internal::CaptureStdout();
  EXPECT_TRUE(cut->pixels().empty());
  EXPECT_TRUE(cut->pixels().empty());
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find("cut: not a readable image"), std::string::npos) << log;
  // The first and last match being the same shows one line for two requests.
  EXPECT_EQ(log.find("not a readable image"), log.rfind("not a readable image")) << log;
}

// A WAV clip's length comes from its header; its samples are read when first needed, and a file gone by
// then leaves the clip silent with a line.
TEST_F(ResourcesTest, WavSamplesAreReadWhenFirstNeeded) {
  write("Audio/click.wav", monoWav(8000));
  const auto clip = Resources::loadAudioClip("Audio/click");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->sampleCount(), 4u);
  EXPECT_DOUBLE_EQ(clip->lengthSeconds(), 4.0 / 8000.0);
  write("Audio/gone.wav", monoWav(8000));
  const auto gone = Resources::loadAudioClip("Audio/gone");
  ASSERT_TRUE(gone);
  std::filesystem::remove(dir.file("Audio/gone.wav"));
  testing::internal::CaptureStdout();
  EXPECT_TRUE(gone->samples().empty());
  const std::string log = testing::internal::GetCapturedStdout();
  EXPECT_NE(log.find("gone.wav: its samples can no longer be read"), std::string::npos) << log;
  EXPECT_EQ(gone->sampleCount(), 4u);
  EXPECT_EQ(clip->samples(), (std::vector<int16_t>{0, 1000, -1000, 32767}));

  // Chunks before the samples that reach past the header read: the whole file is read instead.
  std::string padded = monoWav(8000);
  const std::string filler(9000, 'x');
  std::string list = "LIST";
  // 9000 is even, so the chunk needs no padding byte.
  const std::uint32_t fillerSize = static_cast<std::uint32_t>(filler.size());
  list.append(reinterpret_cast<const char*>(&fillerSize), 4);
  list += filler;
  // Offset 36 is where the data chunk begins: 12 bytes of RIFF header and 24 of fmt. The insert
  // adds 9008 bytes, so the size written below is 52 + 9008 - 8 = 9052.
  padded.insert(36, list);
  const std::uint32_t riffSize = static_cast<std::uint32_t>(padded.size() - 8);
  padded.replace(4, 4, reinterpret_cast<const char*>(&riffSize), 4);
  write("Audio/padded.wav", padded);
  const auto far = Resources::loadAudioClip("Audio/padded");
  ASSERT_TRUE(far);
  EXPECT_EQ(far->samples(), (std::vector<int16_t>{0, 1000, -1000, 32767}));
}

TEST_F(ResourcesTest, WavAtAnUnplayableSampleRateIsRefusedWithALine) {
  // Both ends, 8000 and 192000, are accepted and their neighbours refused. The largest value would
  // turn into -1 as a signed 32-bit number.
  const std::pair<uint32_t, bool> cases[] = {{0, false}, {1, false}, {7999, false}, {8000, true},
                                             {192000, true}, {192001, false}, {0xFFFFFFFF, false}};
  for (const auto& [rate, accepted] : cases) {
    write("Audio/rate.wav", monoWav(rate));
    testing::internal::CaptureStdout();
    const bool loaded = Resources::loadAudioClip("Audio/rate") != nullptr;
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(loaded, accepted) << rate;
    EXPECT_EQ(log.find("rate.wav: sample rate") != std::string::npos, !accepted) << rate << ": " << log;
  }
}
}  // namespace
