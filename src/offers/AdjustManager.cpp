/*
 * Looks up an event's token by name and hands both to the current sink, which is inert from
 * construction and is replaced by an inert one when null is passed. The named event methods all
 * end in send(), where an event without a token stops before it reaches the sink. Two tables of
 * member pointers pick the event that follows from elapsed time or from a building count.
 */
#include "offers/AdjustManager.h"

#include <algorithm>
#include <iterator>

#include "engine/Log.h"
#include "engine/Time.h"
#include "offers/AnalyticsTokens.h"

namespace {
// The running-time events: seconds of this run above which each goes out, in the order they go.
struct RunningTimeEvent {
  double above;
  void (AdjustManager::*send)();
};
// Must stay in ascending order: update() looks only at the entry at mTimerIndex, so an early
// threshold placed late would wait for those before it.
constexpr RunningTimeEvent kRunningTime[] = {{120.0, &AdjustManager::game_build_time_2},
                                             {300.0, &AdjustManager::game_build_time_5},
                                             {600.0, &AdjustManager::game_build_time_10},
                                             {900.0, &AdjustManager::game_build_time_15},
                                             {1800.0, &AdjustManager::game_build_time_30}};

// Entry i belongs to building 5 * (i + 1).
constexpr void (AdjustManager::*kBuildMilestones[])() = {
    &AdjustManager::game_build_5,  &AdjustManager::game_build_10, &AdjustManager::game_build_15,
    &AdjustManager::game_build_20, &AdjustManager::game_build_25, &AdjustManager::game_build_30,
    &AdjustManager::game_build_35, &AdjustManager::game_build_40};

const char* tokenOf(std::string_view name) {
  const auto found = std::find_if(std::begin(kAnalyticsTokens), std::end(kAnalyticsTokens),
                                  [name](const AnalyticsToken& entry) { return name == entry.name; });
  return found == std::end(kAnalyticsTokens) ? nullptr : found->token;
}
}  // namespace

AdjustManager* AdjustManager::getInstance() {
  std::lock_guard lock(mLocker);
  if (!mInstance) mInstance = new AdjustManager();
  return mInstance;
}

AdjustManager::AdjustManager() : mSink(std::make_unique<InertAnalyticsSink>()) {}

void AdjustManager::setSink(std::unique_ptr<AnalyticsSink> sink) {
  mSink = sink ? std::move(sink) : std::make_unique<InertAnalyticsSink>();
}

void AdjustManager::reset() {
  mAdjustTimer = 0.0;
  mTimerIndex = 0;
  setSink(nullptr);
}

void AdjustManager::send(std::string_view name) {
  const char* token = tokenOf(name);
  if (!token) {
    Log::write("AdjustManager: no event token for ", name, "; not sent");
    return;
  }
  Log::write("AdjustManager ", name);
  const std::string event(name);
  mSink->trackAttribution(event, token);
  if (mSink->socialInitialised()) mSink->logSocialEvent(event);
}

void AdjustManager::update() {
  mAdjustTimer += Time::deltaTime();
  // The next event due is the one at mTimerIndex; a long frame sends it and leaves the rest to later frames.
  if (mTimerIndex < static_cast<int>(std::size(kRunningTime)) && mAdjustTimer > kRunningTime[mTimerIndex].above) {
    const RunningTimeEvent& due = kRunningTime[mTimerIndex];
    // Moved on before the call, so each entry is sent once until reset().
    ++mTimerIndex;
    (this->*due.send)();
  }
}

void AdjustManager::sendBuildMilestones(int buildCount) {
  // The range check keeps the index inside the table: 5 gives entry 0 and 40 gives entry 7, while
  // 45 sends only the total event below.
  if (buildCount >= 5 && buildCount <= 40 && buildCount % 5 == 0) (this->*kBuildMilestones[buildCount / 5 - 1])();
  if (buildCount > 0 && buildCount % 5 == 0) game_build_total5();
}
