/*
 * Simulates an advert SDK on a clock moved by advance(), which does nothing until one of the start
 * modes has run. The clock first triggers the initialise report, then counts down the loads of
 * each placement, and those countdowns gate isReady() and show(). A shown advert lives in mAdvert
 * until skip() or close() ends it through finish(). State changes happen directly in these calls,
 * while listener calls are posted to mReports and run on its thread; that thread also sets
 * mInitialized, which is why it is atomic.
 */
#include "bridges/ads/desktop/VantorAdsDesktop.h"

#include <nlohmann/json.hpp>

#include "bridges/ads/Constants.h"
#include "bridges/ads/desktop/DesktopAdvertLayer.h"
#include "engine/Log.h"

namespace VantorAdsSDK {
namespace {
constexpr const char* kAdapter = "Desktop";

const char* typeName(VantorAdsDesktop::Kind kind) {
  return kind == VantorAdsDesktop::Kind::RewardedVideo ? Constants::AD_TYPE_REWARDED_VIDEO
                                                       : Constants::AD_TYPE_INTERSTITIAL;
}

// Index into mLastRequest, which has exactly one entry per kind.
size_t slot(VantorAdsDesktop::Kind kind) { return kind == VantorAdsDesktop::Kind::RewardedVideo ? 0 : 1; }
}  // namespace

VantorAdsDesktop::VantorAdsDesktop(Settings settings) : mSettings(std::move(settings)) {}

// Drains the posted reports while every member is still alive, since they capture this and call
// mListener.
VantorAdsDesktop::~VantorAdsDesktop() { mReports.waitIdle(); }

void VantorAdsDesktop::startWaterfallMode(const std::string& appId, const std::string&, const std::string&, bool) {
  start(appId);
}

void VantorAdsDesktop::startRTBMode(const std::string& appId, const std::string&, bool) { start(appId); }

void VantorAdsDesktop::startMixedMode(const std::string& appId, const std::string&, const std::string&, bool) {
  start(appId);
}

void VantorAdsDesktop::start(const std::string& appId) {
  // A second start, in whichever mode, is ignored, so only one layer is created.
  if (mStarted) return;
  mStarted = true;
  Log::write("VantorAdsDesktop: starting for app ", appId);
  mCanDraw = DesktopAdvertLayer::create(*this);
  for (const std::string& displayId : mSettings.placements) placement(displayId);
}

void VantorAdsDesktop::reload() {
  // Puts both countdowns of every known placement back to kLoadSeconds, so nothing is ready until
  // another 1.5 seconds have been counted. An advert already on screen plays on.
  for (auto& [displayId, loads] : mPlacements) loads = Placement();
}

VantorAdsDesktop::Placement& VantorAdsDesktop::placement(const std::string& displayId) {
  // An existing entry is left alone, so asking again for a placement does not restart its
  // countdowns.
  return mPlacements.try_emplace(displayId).first->second;
}

void VantorAdsDesktop::rewardedVideoRequest(const std::string& displayId) {
  placement(displayId);
  mLastRequest[slot(Kind::RewardedVideo)] = displayId;
}

void VantorAdsDesktop::interstitialRequest(const std::string& displayId) {
  placement(displayId);
  mLastRequest[slot(Kind::Interstitial)] = displayId;
}

// Ready means: the placement asked for last has its advert loaded, and nothing else is on screen.
bool VantorAdsDesktop::isReady(Kind kind) const {
  if (!mInitialized.load() || !mCanDraw || mAdvert) return false;
  const auto found = mPlacements.find(mLastRequest[slot(kind)]);
  if (found == mPlacements.end()) return false;
  return (kind == Kind::RewardedVideo ? found->second.rewardedLoad : found->second.interstitialLoad) <= 0.0f;
}

bool VantorAdsDesktop::isRewardedVideoReady() { return isReady(Kind::RewardedVideo); }
bool VantorAdsDesktop::isInterstitialReady() { return isReady(Kind::Interstitial); }
void VantorAdsDesktop::rewardedVideoShow(const std::string& displayId) { show(Kind::RewardedVideo, displayId); }
void VantorAdsDesktop::interstitialShow(const std::string& displayId) { show(Kind::Interstitial, displayId); }

void VantorAdsDesktop::show(Kind kind, const std::string& displayId) {
  // Goes by the placement the caller names, whereas isReady() goes by the one requested last.
  const auto found = mPlacements.find(displayId);
  float* load = nullptr;
  if (found != mPlacements.end())
    load = kind == Kind::RewardedVideo ? &found->second.rewardedLoad : &found->second.interstitialLoad;
  if (!mInitialized.load() || !mCanDraw || mAdvert || !load || *load > 0.0f) {
    Log::write("VantorAdsDesktop: nothing to show for ", displayId);
    return;
  }
  // The next one starts loading as this one goes on screen.
  *load = kLoadSeconds;
  mAdvert = Advert{kind, displayId, 0.0f, kind == Kind::RewardedVideo ? kRewardedSeconds : kInterstitialSeconds};
  Log::write("VantorAdsDesktop: showing ", typeName(kind), " ", displayId);
}

void VantorAdsDesktop::advance(float seconds) {
  if (!mStarted) return;
  mStartClock += seconds;
  if (!mInitialiseReported && mStartClock >= kInitialiseSeconds) {
    // Set here rather than in the report, so the report is posted once even if further frames pass
    // before the thread runs it.
    mInitialiseReported = true;
    mReports.post([this] {
      // Set before the listener is told, so isInitialized() is already true by the time the news
      // arrives.
      mInitialized = true;
      mListener.onSdkInitialized();
    });
  }
  if (!mInitialiseReported) return;
  // Loading starts in the same call that passes the start-up mark: a first advance(0.6f) posts the
  // report and leaves 0.9 of each 1.5 second load. Countdowns carry on below zero, so loaded is
  // tested as <= 0.
  for (auto& [displayId, loads] : mPlacements) {
    loads.rewardedLoad -= seconds;
    loads.interstitialLoad -= seconds;
  }
  // The clamp lands elapsed exactly on duration: 5.9 + 0.5 becomes 6.0 for a rewarded video, and
  // ended() turns true.
  if (mAdvert && !mAdvert->ended()) mAdvert->elapsed = std::min(mAdvert->elapsed + seconds, mAdvert->duration);
}

bool VantorAdsDesktop::skip() {
  // canSkip() turns false once the advert has ended, so skip() and close() never both succeed for
  // the same moment.
  if (!mAdvert || !mAdvert->canSkip()) return false;
  finish(false);
  return true;
}

bool VantorAdsDesktop::close() {
  if (!mAdvert || !mAdvert->ended()) return false;
  finish(true);
  return true;
}

void VantorAdsDesktop::finish(bool watched) {
  // Copied before the reset, because the report runs later on the other thread and must not read
  // mAdvert, which is empty or holds the next advert by then.
  const Advert advert = *mAdvert;
  mAdvert.reset();
  Log::write("VantorAdsDesktop: ", watched ? "watched " : "skipped ", typeName(advert.kind), " ", advert.displayId);
  mReports.post([this, advert, watched] {
    const std::string placementId = std::string(kAdapter) + "-" + advert.displayId;
    if (watched && advert.kind == Kind::RewardedVideo)
      mListener.onRewarded(advert.displayId, kAdapter, typeName(advert.kind), placementId);
    mListener.onClosed(advert.displayId, kAdapter, typeName(advert.kind), placementId, false);
  });
}

std::string VantorAdsDesktop::readyInfo(Kind kind) const {
  std::string info;
  for (const auto& [displayId, loads] : mPlacements) {
    const float load = kind == Kind::RewardedVideo ? loads.rewardedLoad : loads.interstitialLoad;
    // Builds a list such as "a:ready,b:loading", in the map's key order.
    info += (info.empty() ? "" : ",") + displayId + (load <= 0.0f ? ":ready" : ":loading");
  }
  return info;
}

nlohmann::json VantorAdsDesktop::dumpState() const {
  nlohmann::json state{{"form", "desktop"},
                       {"updateRequired", mSettings.updateRequired},
                       {"userAliveCount", mUserAliveCount},
                       {"fixUnexpectedShutdownCount", mFixUnexpectedShutdownCount},
                       {"rewardedReady", readyInfo(Kind::RewardedVideo)},
                       {"interstitialReady", readyInfo(Kind::Interstitial)}};
  if (mAdvert)
    state["advert"] = {{"kind", typeName(mAdvert->kind)},
                       {"displayId", mAdvert->displayId},
                       {"elapsed", mAdvert->elapsed},
                       {"duration", mAdvert->duration},
                       {"skip", mAdvert->canSkip()},
                       {"close", mAdvert->ended()}};
  else
    state["advert"] = nullptr;
  return state;
}
}  // namespace VantorAdsSDK
