/*
 * Drives the engine with its headless platform and checks three things: how app events reach
 * components, which platform requests are accepted and recorded, and how files are read under a
 * size limit. Events are posted to the backend and handed out by the next Engine::step(), before
 * that frame's updates; HookRecorder components write what they hear into one shared list in the
 * fixture. The file tests compare the returned status and data, and also the log, since only a
 * refusal for size may write a line.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/HeadlessPlatform.h"
#include "engine/Resources.h"

namespace {
using TestSupport::TempDir;

// Writes down every hook it hears, with its name first.
class HookRecorder : public ComponentOf<HookRecorder> {
 public:
  static constexpr const char* kTypeName = "HookRecorder";
  // Shared by all recorders, so one list shows the order across components. The fixture points it
  // at its own vector; a recorder that runs while it is null would crash in note().
  static inline std::vector<std::string>* heard = nullptr;
  std::string label;
  void update() override { note("update"); }
  void onApplicationPause(bool paused) override { note(paused ? "pause" : "resume"); }
  void onApplicationFocus(bool focused) override { note(focused ? "focus" : "unfocus"); }

 private:
  void note(const std::string& what) { heard->push_back(label + " " + what); }
};

class PlatformTest : public ::testing::Test {
 protected:
  // The engine is a single instance shared by all tests, so each test starts from a reset one and
  // leaves a reset one behind.
  void SetUp() override {
    TestSupport::resetEngine();
    HookRecorder::heard = &mHeard;
  }
  void TearDown() override {
    // The reset comes first: heard stays valid for as long as recorders from this test may still
    // exist.
    TestSupport::resetEngine();
    HookRecorder::heard = nullptr;
  }
  HookRecorder* recorder(const std::string& label, GameObject* parent = nullptr) {
    auto* component = Engine::instance().scene().createObject(label, parent)->addComponent<HookRecorder>();
    component->label = label;
    return component;
  }
  // The cast to a reference throws std::bad_cast if the engine runs on another platform, so a
  // wrong setup fails at once.
  HeadlessPlatform& platform() { return dynamic_cast<HeadlessPlatform&>(Engine::instance().platform()); }
  std::vector<std::string> mHeard;
};

TEST_F(PlatformTest, AppEventsReachActiveComponentsInOrderBeforeTheFrame) {
  recorder("A");
  // Off is disabled itself, while Inside sits under an inactive parent. Neither name may turn up
  // in the list, for events or for updates.
  recorder("Off")->setEnabled(false);
  GameObject* hidden = Engine::instance().scene().createObject("Hidden");
  recorder("Inside", hidden);
  hidden->setActive(false);
  Engine::instance().step();
  // Drops what the first frame recorded, so that the comparison below holds only the events and
  // the one update after them.
  mHeard.clear();

  Backend& backend = Engine::instance().backend();
  backend.postAppEvent(AppEvent::FocusLost);
  backend.postAppEvent(AppEvent::Paused);
  backend.postAppEvent(AppEvent::Resumed);
  backend.postAppEvent(AppEvent::FocusGained);
  Engine::instance().step();
  EXPECT_EQ(mHeard, (std::vector<std::string>{"A unfocus", "A pause", "A resume", "A focus", "A update"}));

  // Delivered once: the next frame has nothing to hand on.
  mHeard.clear();
  Engine::instance().step();
  EXPECT_EQ(mHeard, (std::vector<std::string>{"A update"}));
}

// Makes a recorder the first time it hears of a pause.
class Spawner : public ComponentOf<Spawner> {
 public:
  static constexpr const char* kTypeName = "Spawner";
  void onApplicationPause(bool) override {
    // One recorder is enough. The guard also keeps a later event, such as the resume in the test
    // below, from adding a second one.
    if (spawned) return;
    spawned = true;
    auto* late = Engine::instance().scene().createObject("Late")->addComponent<HookRecorder>();
    late->label = "Late";
  }
  bool spawned = false;
};

// A component made while a change is handed out hears of the next change, not of this one.
TEST_F(PlatformTest, ComponentsMadeDuringDeliveryWaitForTheNextEvent) {
  Engine::instance().scene().createObject("S")->addComponent<Spawner>();
  Engine::instance().backend().postAppEvent(AppEvent::Paused);
  Engine::instance().step();
  // Late was made while the pause was being handed out, so it has no "Late pause", yet it already
  // takes part in the update of the same step.
  EXPECT_EQ(mHeard, (std::vector<std::string>{"Late update"}));
  mHeard.clear();
  Engine::instance().backend().postAppEvent(AppEvent::Resumed);
  Engine::instance().step();
  EXPECT_EQ(mHeard, (std::vector<std::string>{"Late resume", "Late update"}));
}

TEST_F(PlatformTest, HeadlessPlatformRecordsWhatWasAskedAndCarriesNothingOut) {
  EXPECT_TRUE(Engine::instance().platform().openURL("https://example.org/privacy"));
  Engine::instance().platform().vibrate(30, 50);
  Engine::instance().platform().quit(3);
  EXPECT_EQ(platform().requests(), (std::vector<HeadlessPlatform::Request>{{"openURL", "https://example.org/privacy"},
                                                                         {"vibrate", "30 ms at 50"},
                                                                         {"quit", "3"}}));
  // Headless quit does not end the process: it leaves the request and its exit code in the engine,
  // where they can be read.
  EXPECT_TRUE(Engine::instance().quitRequested());
  EXPECT_EQ(Engine::instance().exitCode(), 3);
}

TEST_F(PlatformTest, OnlyWebAndStoreAddressesAreOpened) {
  struct Case {
    const char* address;
    bool opens;
  };
  // Refused are other schemes, an option in place of an address, a scheme with nothing after it,
  // an empty string, and addresses holding a space or a line break.
  const Case cases[] = {{"https://example.org/terms", true},
                        {"http://example.org", true},
                        {"market://details?id=com.example", true},
                        {"file:///etc/passwd", false},
                        {"javascript:alert(1)", false},
                        {"--help", false},
                        {"https://", false},
                        {"", false},
                        {"https://example.org/a b", false},
                        {"https://example.org/\n--x", false}};
  for (const Case& c : cases) {
    EXPECT_EQ(Engine::instance().platform().openURL(c.address), c.opens) << c.address;
    // A refused address must not be recorded either. The list is cleared after each case so that
    // the count is 0 or 1 for that case alone.
    EXPECT_EQ(platform().requests().size(), c.opens ? 1u : 0u) << c.address;
    platform().clearRequests();
  }
}

TEST_F(PlatformTest, FilesAreReadWholeWithinTheLimit) {
  TempDir dir;
  std::ofstream(dir.file("ten.txt"), std::ios::binary) << "0123456789";
  std::ofstream(dir.file("empty.txt"), std::ios::binary);
  std::filesystem::create_directories(dir.path() / "folder");
  using Status = Platform::FileRead::Status;
  struct Case {
    std::string name;
    size_t limit;
    Status status;
    std::string data;
    bool logged;
  };
  // The limit is inclusive: ten bytes pass with a limit of 10 and are refused with 9, with no
  // partial data. An empty file is Ok, which tells it from a missing one, and a folder counts as
  // missing.
  const Case cases[] = {{"ten.txt", 10, Status::Ok, "0123456789", false},
                        {"ten.txt", 9, Status::TooLarge, "", true},
                        {"empty.txt", 10, Status::Ok, "", false},
                        {"missing.txt", 10, Status::Missing, "", false},
                        {"folder", 10, Status::Missing, "", false}};
  for (const Case& c : cases) {
    // Capturing starts anew for each case, so the log compared below belongs to this one read.
    testing::internal::CaptureStdout();
    const Platform::FileRead read = Platform::readFile(dir.file(c.name), c.limit);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(read.status, c.status) << c.name << " " << c.limit;
    EXPECT_EQ(read.data, c.data) << c.name;
    if (c.logged)
      EXPECT_NE(log.find("Platform: " + dir.file(c.name) + ": 10 bytes, over the limit of 9; not read"),
                std::string::npos)
          << log;
    else
      EXPECT_EQ(log, "") << c.name;
  }
}

// An asset over the limit is not read at all (a sparse file: its size is known before any byte is read).
TEST_F(PlatformTest, AnOversizedAssetIsRefusedWithOneLogLine) {
  TempDir dir;
  // The root is shared by the whole process. It is put back before the checks, so later tests find
  // their assets even when one of these fails.
  const std::string previousRoot = Resources::root();
  Resources::setRoot(dir.path().string());
  std::ofstream(dir.file("Huge.txt"), std::ios::binary) << "x";
  // Texts have a lower limit of their own; Platform::readFile says what was refused.
  std::filesystem::resize_file(dir.file("Huge.txt"), Resources::kLargestText + 1);
  testing::internal::CaptureStdout();
  const auto text = Resources::loadText("Huge");
  const std::string log = testing::internal::GetCapturedStdout();
  Resources::setRoot(previousRoot);
  EXPECT_FALSE(text);
  EXPECT_NE(log.find("Platform: " + dir.file("Huge.txt") + ": " + std::to_string(Resources::kLargestText + 1) +
                     " bytes, over the limit of " + std::to_string(Resources::kLargestText) + "; not read"),
            std::string::npos)
      << log;
}
}  // namespace
