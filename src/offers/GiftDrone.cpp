/*
 * Sends a gift drone across the screen at intervals, up to a daily number kept in the preferences.
 * setTransform() creates the drone, renews the count on a later day and tries a first flight at
 * once; after that update() waits out the interval and calls move(), which decides whether the
 * drone may fly. A take-off does not change the stored count; close() does. Once the limit is met,
 * mClose stops further attempts until setTransform() runs again.
 */
#include "offers/GiftDrone.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "core/Config.h"
#include "core/Player.h"
#include "core/ResourcesTools.h"
#include "core/Util.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/LocalClock.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace {
constexpr int32_t kMinBuildings = 6;

// A missing or unreadable count is taken as 0.
int32_t countIn(const std::optional<std::string>& stored) {
  const auto count = stored ? Util::parseInt32(*stored) : std::nullopt;
  return count.value_or(0);
}

int32_t storedCount() { return countIn(Util::getPref("GiftDroneCount")); }

// The dump reads the count without the game's read log line, so a script that dumps often does not flood it.
int32_t dumpedCount() {
  const PrefStore& store = PrefStore::instance();
  return countIn(store.has("GiftDroneCount") ? std::optional(store.get("GiftDroneCount")) : std::nullopt);
}
}  // namespace

void GiftDrone::setTransform(GameObject* transform) {
  GameObject* drone = nullptr;
  if (Template prototype = ResourcesTools::getPrefab("UIDrone")) {
    drone = transform->scene()->instantiate(*prototype, transform);
    drone->setName("UIDrone(Clone)");
  } else {
    Log::write("GiftDrone: no template UIDrone; the drone never flies");
  }
  // Without a template the handle stays null, and move() and update() both return early on that.
  mDrone = drone ? drone->addComponent<UIDrone>() : nullptr;
  if (UIDrone* flying = mDrone.get()) flying->init();

  // With day 10 stored, a clock set to day 9 keeps the count, while day 11 sets it to 0 and
  // becomes the stored day.
  const std::string today = LocalClock::date();
  const auto day = Util::getPref("GiftDroneDate");
  // Only a later day starts the count again: a clock set back must not hand out a second round.
  if (!day || LocalClock::isLaterDay(today, *day)) {
    PrefStore::instance().set("GiftDroneCount", "0");
    PrefStore::instance().set("GiftDroneDate", today);
  }
  mTimer = 0.0f;
  mClose = false;
  move();
}

void GiftDrone::move() {
  // Too few buildings is not final: mClose stays false, so update() tries again after the next
  // interval.
  if (Player::getInstance().mBuildCount < kMinBuildings || !mDrone) return;
  const int32_t next = storedCount() + 1;
  // With a limit of 3, a stored count of 2 lets drone 3 fly, and a count of 3 makes next 4 and
  // ends the flights.
  if (Config::GLOBAL_DRONE_COUNT < next) {
    mClose = true;
    Log::write("GiftDrone Close");
    return;
  }
  mDrone->moveInScreen();
  Log::write("GiftDrone:", next);
}

void GiftDrone::update() {
  UIDrone* drone = mDrone.get();
  // The timer stands still during a flight, so the interval runs from the moment the drone is no
  // longer active.
  if (!drone || mClose || drone->isActive()) return;
  mTimer += Time::deltaTime();
  if (mTimer > static_cast<float>(Config::GLOBAL_DRONE_INTERVAL)) {
    move();
    mTimer = 0.0f;
  }
}

void GiftDrone::close() { PrefStore::instance().set("GiftDroneCount", std::to_string(storedCount() + 1)); }

std::string GiftDrone::tapCommand(const std::vector<std::string>& args) {
  if (args.empty() || args[0] != "tap" || (args.size() != 1 && args.size() != 3)) return "usage: drone tap [DX DY]";
  const UIDrone* drone = getInstance()->mDrone.get();
  if (!drone || !drone->isActive()) {
    Log::write("drone: no drone in flight; nothing tapped");
    return {};
  }
  glm::vec2 offset(0.0f);
  // The offset is added in the drone's own space before conversion to screen coordinates; plain
  // "tap" uses an offset of zero and hits the drone's position.
  if (args.size() == 3) {
    const auto dx = Util::parseDouble(args[1]), dy = Util::parseDouble(args[2]);
    if (!dx || !dy) return "drone: bad offset " + args[1] + " " + args[2];
    offset = {static_cast<float>(*dx), static_cast<float>(*dy)};
  }
  const glm::vec2 at = drone->droneToScreen(glm::vec2(drone->position()) + offset);
  // Down and up at once, as "press" taps: the frame sees the pointer go down.
  Input::setPointer(true, at);
  Input::setPointer(false, at);
  return {};
}

bool GiftDrone::isOpen() const { return mDrone && mDrone->isActive(); }

nlohmann::json GiftDrone::dumpState() const {
  nlohmann::json state = {{"mTimer", mTimer}, {"mClose", mClose}, {"GiftDroneCount", dumpedCount()}};
  state["mDrone"] = mDrone ? mDrone->dumpState() : nlohmann::json();
  return state;
}
