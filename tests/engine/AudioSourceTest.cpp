#include <gtest/gtest.h>

#include <ostream>

#include <nlohmann/json.hpp>

#include <memory>

#include "engine/Assets.h"
#include "engine/AudioDevice.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace {
std::shared_ptr<AudioClip> clipOf(double seconds) {
  auto clip = std::make_shared<AudioClip>();
  clip->path = "test";
  clip->sampleRate = 1000;
  clip->setSamples(std::vector<int16_t>(static_cast<size_t>(seconds * 1000.0), 0));
  return clip;
}

// Frames of 1/30 s until the source stops.
int framesUntilStopped(AudioSource& source, int limit = 10000) {
  int frames = 0;
  while (source.isPlaying() && frames < limit) {
    source.advance(1.0f / 30.0f);
    ++frames;
  }
  return frames;
}

struct PlaybackCase {
  double seconds;
  float pitch;
  int frames;  // until it has stopped
};

void PrintTo(const PlaybackCase& c, std::ostream* os) { *os << c.seconds << " s at pitch " << c.pitch; }

class AudioSourcePlaybackTest : public ::testing::TestWithParam<PlaybackCase> {};

// Without a sound device (as in these tests) a source still keeps the clip's time, scaled by its pitch.
TEST_P(AudioSourcePlaybackTest, PlaysForTheClipsLengthAtItsPitch) {
  AudioSource source;
  source.setClip(clipOf(GetParam().seconds));
  source.setPitch(GetParam().pitch);
  source.play();
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(framesUntilStopped(source), GetParam().frames);
}

INSTANTIATE_TEST_SUITE_P(Clips, AudioSourcePlaybackTest,
                         ::testing::Values(PlaybackCase{1.0, 1.0f, 30}, PlaybackCase{1.0, 2.0f, 15},
                                           PlaybackCase{1.0, 0.5f, 60}, PlaybackCase{0.2, 1.0f, 6}));

TEST(AudioSourceTest, LoopsMuteAndStop) {
  AudioSource source;
  source.setClip(clipOf(0.5));
  source.setLoop(true);
  source.setMute(true);  // muted sources go on playing, silently
  source.play();
  EXPECT_EQ(framesUntilStopped(source, 300), 300);
  EXPECT_LT(source.time(), 0.5);
  source.stop();
  EXPECT_FALSE(source.isPlaying());
  source.setLoop(false);
  source.play();  // again from the start
  EXPECT_EQ(framesUntilStopped(source), 15);
}

TEST(AudioSourceTest, WithoutAClipNothingPlays) {
  AudioSource source;
  source.play();
  EXPECT_FALSE(source.isPlaying());
  source.setClip(clipOf(0.0));
  source.play();
  EXPECT_FALSE(source.isPlaying());
  source.configure(nlohmann::json{{"clip", "Audio/NoSuchClip"}, {"volume", 3}, {"pitch", -1}});
  EXPECT_EQ(source.clip(), nullptr);
  EXPECT_EQ(source.volume(), 1.0f);
  EXPECT_EQ(source.pitch(), 0.0f);
}

// Through OpenAL Soft (its null device under ctest): the clip goes to the device and the voice follows
// the source's settings; the playing time is still the source's own.
TEST(AudioSourceTest, ADeviceTakesTheSameSources) {
  if (!AudioDevice::instance().open()) GTEST_SKIP() << "no OpenAL device (set ALSOFT_DRIVERS=null)";
  auto clip = clipOf(0.5);
  EXPECT_NE(AudioDevice::instance().bufferFor(*clip), 0u);
  EXPECT_EQ(AudioDevice::instance().bufferFor(*clip), clip->buffer);  // uploaded once
  AudioSource source;
  source.setClip(clip);
  source.setVolume(0.5f);
  source.setPitch(2.0f);
  source.play();
  source.setMute(true);
  source.setLoop(false);
  EXPECT_EQ(framesUntilStopped(source), 8);
  source.play();
  source.stop();
  EXPECT_FALSE(source.isPlaying());
  AudioSource empty;  // a clip without samples never reaches the device
  empty.setClip(clipOf(0.0));
  empty.play();
  EXPECT_FALSE(empty.isPlaying());

  // Closing the device (the end of a run) leaves playing sources to finish silently, once and for all.
  source.play();
  AudioDevice::instance().close();
  EXPECT_FALSE(AudioDevice::instance().open());
  EXPECT_EQ(framesUntilStopped(source), 8);
}

TEST(AudioSourceTest, PlayOnAwakeAndTheFrameClock) {
  Scene scene;
  AudioSource prototype;
  prototype.configure(nlohmann::json{{"playOnAwake", true}});
  prototype.setClip(clipOf(1.0));
  GameObject* object = scene.createObject("Sound");
  auto* source = static_cast<AudioSource*>(object->addComponent(prototype.clone()));
  EXPECT_TRUE(source->isPlaying());
  object->setActive(false);  // disabling stops it
  EXPECT_FALSE(source->isPlaying());
}
}  // namespace
