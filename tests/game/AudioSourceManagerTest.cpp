/*
 * Checks the clip table, sound effects, background music, mutes and pitch of AudioSourceManager
 * against the real clips. The fixture puts an AudioDriver into the scene, so each call of frames()
 * sets the frame time and then runs the manager's update inside the scene frame. The manager and
 * the GameFlags are shared by all tests, so SetUp and TearDown put flags, scene and resource root
 * back to known values. The pitch tests run one body over a table of flag settings and follow the
 * expected pitch frame by frame.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <string>

#include "TestSupport.h"
#include "core/AudioSourceManager.h"
#include "core/GameFlags.h"
#include "engine/AudioSource.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace {
// A fixed step at 30 frames per second, so clip ends and pitch steps can be worked out in advance.
constexpr float kFrame = 1.0f / 30.0f;

// Calls the manager from inside the scene frame, as the game component does.
struct AudioDriver : ComponentOf<AudioDriver> {
  static constexpr const char* kTypeName = "AudioDriver";
  void update() override { AudioSourceManager::getInstance()->update(); }
};

class AudioSourceManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TestSupport::resetEngine();
    // Read before setRoot replaces it; TearDown hands the same root back to later tests.
    previousRoot = Resources::root();
    Resources::setRoot(TRACKFALL_ASSET_DIR);
    GameFlags::Loading = false;
    GameFlags::IsBuilding = false;
    GameFlags::SPEED_UP = false;
    GameFlags::PLAYER_TOUCH = false;
    // The manager is a singleton, so a mute set by an earlier test would still be in force here.
    manager->setSoundMute(false);
    manager->setBackgroundMusicMute(false);
    // Without this object nothing in frames() would call the manager's update.
    Scene::current().createObject("Driver")->addComponent<AudioDriver>();
  }
  void TearDown() override {
    GameFlags::Loading = false;
    GameFlags::IsBuilding = false;
    GameFlags::SPEED_UP = false;
    GameFlags::PLAYER_TOUCH = false;
    TestSupport::resetEngine();
    Resources::setRoot(previousRoot);
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i) {
      // The frame time has to be set before the scene runs, because playback and pitch advance by
      // it.
      Time::beginFrame(kFrame);
      Scene::current().frame();
    }
  }
  // Asked anew each time instead of being stored, since the source becomes null when the scene is
  // cleared.
  AudioSource* music() const { return manager->backgroundMusicAudioSource(); }

  AudioSourceManager* manager = AudioSourceManager::getInstance();
  std::string previousRoot;
};

TEST_F(AudioSourceManagerTest, EveryKeyHasAPackagedClipAtItsAudioPath) {
  EXPECT_EQ(AudioSourceManager::mAudioClipPath.size(), 21u);
  for (const auto& [key, path] : AudioSourceManager::mAudioClipPath) {
    // The path is the key behind a fixed folder, so "BGM1" gives "Audio/BGM1". A key whose path
    // differs from this pattern fails here even if its clip exists.
    EXPECT_EQ(path, "Audio/" + key);
    const auto clip = Resources::loadAudioClip(path);
    ASSERT_NE(clip, nullptr) << key;
    EXPECT_GT(clip->lengthSeconds(), 0.0) << key;
  }
}

TEST_F(AudioSourceManagerTest, AClipIsLoadedOncePerKey) {
  for (const char* key : {"BGM1", "SmashHard", "ui_button2"}) {
    const auto clip = manager->loadAudioClip(key);
    ASSERT_NE(clip, nullptr) << key;
    EXPECT_EQ(clip->path, std::string("Audio/") + key);
    // Comparing the pointers shows that the second call returns the very same clip and not an
    // equal copy.
    EXPECT_EQ(manager->loadAudioClip(key), clip) << key;
  }
  EXPECT_EQ(manager->loadAudioClip("ui_button9"), nullptr);
}

TEST_F(AudioSourceManagerTest, AFailedLoadIsNotRemembered) {
  TestSupport::TempDir empty;
  // An empty folder as root makes the load fail for a key that is valid. The same key must load
  // once the real root is back, which it could not do if the null result had been kept.
  Resources::setRoot(empty.path().string());
  // The one clip no other case here loads through the manager, so it is not cached yet.
  EXPECT_EQ(manager->loadAudioClip("train_move"), nullptr);
  Resources::setRoot(TRACKFALL_ASSET_DIR);
  EXPECT_NE(manager->loadAudioClip("train_move"), nullptr);
}

TEST_F(AudioSourceManagerTest, NoSoundObjectWhileLoadingOrMuted) {
  // Counted after SetUp, so the driver object is included and any difference comes from playSound.
  const size_t before = Scene::current().liveObjectCount();
  GameFlags::Loading = true;
  EXPECT_EQ(manager->playSound("ui_button2"), nullptr);
  GameFlags::Loading = false;
  manager->setSoundMute(true);
  EXPECT_EQ(manager->playSound("ui_button2"), nullptr);
  EXPECT_EQ(Scene::current().liveObjectCount(), before);
  EXPECT_EQ(Scene::current().find("Sound:ui_button2"), nullptr);
  EXPECT_EQ(manager->soundSourceCount(), 0u);
}

TEST_F(AudioSourceManagerTest, ASoundPlaysItsClipLengthThenIsDiscarded) {
  GameObject* sound = manager->playSound("ui_window");
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->name(), "Sound:ui_window");
  const AudioSource* source = sound->getComponent<AudioSource>();
  ASSERT_NE(source, nullptr);
  EXPECT_FLOAT_EQ(source->volume(), 0.8f);
  const double length = source->clip()->lengthSeconds();
  // The first whole number of frames that runs past the clip. A clip of 0.45 s is 13.5 frames
  // long, giving 13 + 1 = 14: after 13 frames (0.433 s) it still plays, after 14 (0.467 s) it has
  // ended.
  const int framesToEnd = static_cast<int>(length / kFrame) + 1;
  frames(framesToEnd - 1);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(Scene::current().find("Sound:ui_window"), sound);
  frames(1);  // the clip ends in this frame's playback
  // The manager cleans up before playback advances within a frame, so removal comes one frame
  // after the end.
  frames(1);  // and the next clean-up discards it
  EXPECT_EQ(Scene::current().find("Sound:ui_window"), nullptr);
  EXPECT_EQ(manager->soundSourceCount(), 0u);
}

TEST_F(AudioSourceManagerTest, AnUnknownKeyGivesASilentObjectThatIsCleanedUp) {
  GameObject* sound = manager->playSound("no_such_sound");
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->name(), "Sound:no_such_sound");
  // A key without a clip still gets an object and a source. As that source is not playing, the
  // next clean-up treats it like a finished sound.
  EXPECT_EQ(sound->getComponent<AudioSource>()->clip(), nullptr);
  EXPECT_FALSE(sound->getComponent<AudioSource>()->isPlaying());
  frames(1);
  EXPECT_EQ(Scene::current().find("Sound:no_such_sound"), nullptr);
  EXPECT_EQ(manager->soundSourceCount(), 0u);
}

TEST_F(AudioSourceManagerTest, OneFinishedSoundIsDiscardedPerFrameOldestFirst) {
  // "first", "second" and "third" have no clips and so count as finished at once, while ui_gacha
  // really plays. It stands second in the list to show that clean-up steps over a playing sound
  // without stopping at it.
  manager->playSound("first");
  manager->playSound("ui_gacha");
  manager->playSound("second");
  manager->playSound("third");
  frames(1);
  EXPECT_EQ(Scene::current().find("Sound:first"), nullptr);
  EXPECT_NE(Scene::current().find("Sound:second"), nullptr);
  frames(1);
  EXPECT_EQ(Scene::current().find("Sound:second"), nullptr);
  EXPECT_NE(Scene::current().find("Sound:third"), nullptr);
  frames(1);
  EXPECT_EQ(Scene::current().find("Sound:third"), nullptr);
  EXPECT_NE(Scene::current().find("Sound:ui_gacha"), nullptr);
  EXPECT_EQ(manager->soundSourceCount(), 1u);
}

TEST_F(AudioSourceManagerTest, MutingSoundsMutesThosePlayingAndCreatesNoMore) {
  const AudioSource* playing = manager->playSound("ui_unlock")->getComponent<AudioSource>();
  manager->setSoundMute(true);
  EXPECT_TRUE(playing->mute());
  // Muting silences a running sound but does not stop it, so unmuting lets the rest be heard.
  EXPECT_TRUE(playing->isPlaying());
  EXPECT_EQ(manager->playSound("ui_unlock"), nullptr);
  EXPECT_EQ(manager->soundSourceCount(), 1u);
  manager->setSoundMute(false);
  EXPECT_FALSE(playing->mute());
}

TEST_F(AudioSourceManagerTest, MusicWaitsForTheEndOfLoading) {
  // Set before the call, because outside loading the music would start at once.
  GameFlags::Loading = true;
  manager->playBackgroundMusic("BGM1");
  ASSERT_NE(music(), nullptr);
  EXPECT_EQ(music()->gameObject()->name(), "BackgroundMusic");
  EXPECT_TRUE(music()->loop());
  EXPECT_FLOAT_EQ(music()->volume(), 1.0f);
  frames(3);
  EXPECT_FALSE(music()->isPlaying());
  GameFlags::Loading = false;
  frames(1);
  EXPECT_TRUE(music()->isPlaying());
  // Looping: it outlasts its clip.
  frames(static_cast<int>(music()->clip()->lengthSeconds() / kFrame / 0.9) + 30);
  // At the resting pitch of 0.9 one pass takes length / 0.9. The 30 extra frames put this check a
  // second beyond that, so only a looping source is still playing.
  EXPECT_TRUE(music()->isPlaying());
}

TEST_F(AudioSourceManagerTest, UnmutedMusicRestartsWithinOneFrame) {
  manager->playBackgroundMusic("BGM1");
  EXPECT_TRUE(music()->isPlaying());
  manager->setBackgroundMusicMute(true);
  // Unlike a sound effect, muted music stops altogether, and the frames that follow must not start
  // it again. It is the manager's update that restarts it after unmuting, hence the single frame
  // below.
  EXPECT_FALSE(music()->isPlaying());
  EXPECT_TRUE(music()->mute());
  frames(5);
  EXPECT_FALSE(music()->isPlaying());
  manager->setBackgroundMusicMute(false);
  frames(1);
  EXPECT_TRUE(music()->isPlaying());
  EXPECT_FALSE(music()->mute());
}

TEST_F(AudioSourceManagerTest, ASecondTuneReplacesTheFirstOnTheSameSource) {
  manager->playBackgroundMusic("BGM1");
  AudioSource* first = music();
  manager->playBackgroundMusic("ui_gacha");
  EXPECT_EQ(music(), first);
  EXPECT_EQ(music()->clip(), manager->loadAudioClip("ui_gacha"));
  EXPECT_TRUE(music()->isPlaying());
  // The new tune starts from its beginning and does not take over the old position.
  EXPECT_DOUBLE_EQ(music()->time(), 0.0);
}

TEST_F(AudioSourceManagerTest, ASceneClearedUnderTheManagerLeavesNoStaleSource) {
  manager->playBackgroundMusic("BGM1");
  manager->playSound("ui_gacha");
  Scene::current().clear();
  EXPECT_EQ(music(), nullptr);
  EXPECT_EQ(manager->soundSourceCount(), 0u);
  // With the music and sounds gone, an update must still get through, and the next tune must get a
  // new source.
  manager->update();
  manager->playBackgroundMusic("BGM1");
  EXPECT_NE(music(), nullptr);
}

struct PitchCase {
  const char* label;
  bool building;
  bool speedUp;
  bool touch;
  // Set on the source after the music starts, in place of whatever pitch it had.
  float startPitch;
  float firstFramePitch;  // after the first frame (the speed-up jump included)
  float target;
};
// GoogleTest finds this overload through the type's namespace and prints the label in failure
// messages instead of raw bytes.
void PrintTo(const PitchCase& c, std::ostream* os) { *os << c.label; }

class MusicPitchTest : public AudioSourceManagerTest, public ::testing::WithParamInterface<PitchCase> {};

// The pitch moves target × frame time per frame and settles on the target.
TEST_P(MusicPitchTest, HeadsForItsTargetAtItsRate) {
  const PitchCase& c = GetParam();
  manager->playBackgroundMusic("BGM1");
  // The music has to be playing first: without a source there is no pitch to set.
  music()->setPitch(c.startPitch);
  GameFlags::IsBuilding = c.building;
  GameFlags::SPEED_UP = c.speedUp;
  GameFlags::PLAYER_TOUCH = c.touch;
  frames(1);
  EXPECT_NEAR(music()->pitch(), c.firstFramePitch, 1e-4f);
  float expected = c.firstFramePitch;
  // 90 frames are ample for each case. The longest way is from 2.0 down to 0.9 at 0.9 / 30 = 0.03
  // per frame, about 37 frames.
  for (int frame = 0; frame < 90; ++frame) {
    frames(1);
    const float step = c.target * kFrame;
    // max and min stop the last step at the target, so the pitch neither overshoots nor swings
    // around it.
    expected = expected > c.target ? std::max(expected - step, c.target) : std::min(expected + step, c.target);
    ASSERT_NEAR(music()->pitch(), expected, 1e-4f) << "frame " << frame;
  }
  EXPECT_FLOAT_EQ(music()->pitch(), c.target);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MusicPitchTest,
    ::testing::Values(
        PitchCase{"RestSinksToSlow", false, false, false, 2.0f, 2.0f - 0.9f * kFrame, 0.9f},
        PitchCase{"RestIgnoresTouchAndSpeedUp", false, true, true, 0.9f, 0.9f, 0.9f},
        PitchCase{"TouchClimbsToBusy", true, false, true, 0.9f, 0.9f + 1.5f * kFrame, 1.5f},
        PitchCase{"SpeedUpJumpsToBusyAndStays", true, true, false, 0.9f, 1.5f, 1.5f},
        PitchCase{"SpeedUpWithTouchClimbsToRush", true, true, true, 0.9f, 1.5f + 2.0f * kFrame, 2.0f},
        PitchCase{"SpeedUpKeepsAHigherPitch", true, true, false, 2.0f, 2.0f - 1.5f * kFrame, 1.5f},
        PitchCase{"BuildingAloneRelaxes", true, false, false, 1.5f, 1.5f - 0.9f * kFrame, 0.9f}),
    [](const ::testing::TestParamInfo<PitchCase>& info) { return info.param.label; });

TEST_F(AudioSourceManagerTest, ASpeedUpDuringConstructionRaisesSoundsAndLowersMusic) {
  manager->playBackgroundMusic("BGM1");
  GameFlags::IsBuilding = true;
  GameFlags::SPEED_UP = true;
  frames(1);
  // The two volumes trade places: sounds go from 0.8 to 1.0 and music from 1.0 to 0.8.
  EXPECT_FLOAT_EQ(manager->soundVolume(), 1.0f);
  EXPECT_FLOAT_EQ(music()->volume(), 0.8f);
  // A sound started now takes the raised volume from the outset.
  EXPECT_FLOAT_EQ(manager->playSound("ui_gacha")->getComponent<AudioSource>()->volume(), 1.0f);
  // Between sites the volumes stay as they were.
  GameFlags::IsBuilding = false;
  frames(1);
  EXPECT_FLOAT_EQ(manager->soundVolume(), 1.0f);
  GameFlags::IsBuilding = true;
  // Ending the speed-up restores the volumes only because a site is active again in the same
  // frame.
  GameFlags::SPEED_UP = false;
  frames(1);
  EXPECT_FLOAT_EQ(manager->soundVolume(), 0.8f);
  EXPECT_FLOAT_EQ(music()->volume(), 1.0f);
}

TEST_F(AudioSourceManagerTest, NoPitchChangesWhileLoadingOrSilent) {
  manager->playBackgroundMusic("BGM1");
  // 1.2 is none of the pitch targets, so any step towards one of them would show.
  music()->setPitch(1.2f);
  GameFlags::Loading = true;
  frames(10);
  EXPECT_FLOAT_EQ(music()->pitch(), 1.2f);
  GameFlags::Loading = false;
  manager->setBackgroundMusicMute(true);
  frames(10);
  EXPECT_FLOAT_EQ(music()->pitch(), 1.2f);
}
}  // namespace
